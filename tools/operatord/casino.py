"""The operator's casino games, for the client's casino-games service and its
web games. Off unless --casino (or --showcase) switches them on:

- the configuration enables the service ("cipService" with the web game
  module "tndCIPWebGame", "cipEnabled" matching the desktop client, "mode",
  a limit of 2 games for the "fr" jurisdiction), names the double as
  "pokercapi" and its icons as "cipLobbyIconsLocation";
- POST /poker/token/getcipgamelist answers {"games": [...]} (GAMES);
  /control/fail on that path gives the 500, "errorcode" and non-JSON replies;
- POST /poker/token/getcipgamelauncher answers {"ticket": "TK1", "url":
  <the double>/casino/game.html?g=<gameid>}; a "gameid" of LAUNCH_VARIANTS
  answers that variant instead ("errorcode", an empty "ticket", a 19-byte,
  a 20-byte or a non-http "url");
- GET /casino/icons/cip_gameicon_lobby_{home,category}_<id>.png: an icon
  drawn here, one colour per game (ICON_COLOURS), with an ETag; a request
  with that tag in "If-None-Match" gets 304;
- GET /casino/game.html with game.css, game.js and game.png: the game page,
  blue with a green image; its script says hello through engine.SendMessage
  (again at each press on its banner) and its exit button goes to the
  "homeurl" of its address;
- "getcipfreespins" to the status component is answered with a "notify" /
  "cipfreespins" push of FREE_SPINS.
"""

import json
import struct
import urllib.parse
import zlib

STATUS_COMPONENT = "status@poker.localhost"
LIST_PATH = "/poker/token/getcipgamelist"
LAUNCHER_PATH = "/poker/token/getcipgamelauncher"
ICON_PREFIX = "/casino/icons/cip_gameicon_lobby_"

GAMES = [
    {"gameid": "starfruit", "fullname": "Star Fruit", "gameplatform": "web", "keepaspectratio": True,
     "resolutions": [[960, 540]], "tags": [["home", 0], ["slots", 1]], "new": True},
    {"gameid": "goldrush", "fullname": "Gold Rush", "gameplatform": "web", "keepaspectratio": False,
     "resolutions": [[960, 540]], "tags": [["home", 1], ["slots", 0]], "new": False},
    {"gameid": "roulette", "fullname": "Roulette", "gameplatform": "web", "keepaspectratio": True,
     "resolutions": [[960, 540]], "tags": [["home", 2], ["table", 0]], "new": False},
    {"gameid": "blackjack", "fullname": "Blackjack", "gameplatform": "web", "keepaspectratio": True,
     "resolutions": [[960, 540]], "tags": [["table", 1]], "new": True},
]

FREE_SPINS = [{"gameid": "starfruit", "spinamount": 0, "possiblecounts": [5, 10, 25]},
              {"gameid": "goldrush", "spinamount": 3}]

# Icon colours by game id (RGB); "new" is the label's.
ICON_COLOURS = {
    "starfruit": (0xE0, 0x40, 0x40),
    "goldrush": (0xE0, 0xB0, 0x20),
    "roulette": (0x30, 0xA0, 0x50),
    "blackjack": (0x40, 0x60, 0xD0),
    "new": (0xF0, 0xF0, 0xF0),
}
ICON_SIZE = 64

LAUNCH_VARIANTS = {
    "variant-errorcode": {"errorcode": "E42", "ticket": "TK1", "url": "http://127.0.0.1/casino/game.html"},
    "variant-emptyticket": {"ticket": "", "url": "http://127.0.0.1/casino/game.html"},
    "variant-url19": {"ticket": "TK1", "url": "http://127.0.0.1/ab"},
    "variant-url20": {"ticket": "TK1", "url": "http://127.0.0.1/abc"},
    "variant-nothttp": {"ticket": "TK1", "url": "file:///etc/passwd/casino/game"},
}

_PAGE = """<!DOCTYPE html>
<html><head><title>Casino game</title>
<link rel="stylesheet" href="game.css"><script src="game.js"></script>
</head><body>
<div id="banner">Star Fruit</div>
<img id="art" src="game.png" width="160" height="160">
<button id="exit">Exit</button>
</body></html>
"""

_STYLES = """html, body { margin: 0; width: 100%; height: 100%; background: #2050C0; overflow: hidden; }
#banner { position: absolute; left: 0; top: 0; width: 100%; height: 80px; background: #F0C020;
  font: 32px sans-serif; color: #202020; }
#art { position: absolute; left: 40px; top: 120px; width: 160px; height: 160px; }
#exit { position: absolute; right: 24px; bottom: 24px; width: 120px; height: 48px; border: 0;
  background: #C02040; color: #FFFFFF; font: 18px sans-serif; }
"""

_SCRIPT = """document.addEventListener('DOMContentLoaded', function () {
  function hello() {
    if (typeof engine === 'undefined' || typeof engine.SendMessage !== 'function') { setTimeout(hello, 50); return; }
    engine.SendMessage('casinoGameHello', 1, JSON.stringify({gameid: new URLSearchParams(location.search).get('g')}));
  }
  hello();
  document.getElementById('banner').addEventListener('click', hello);
  document.getElementById('exit').addEventListener('click', function () {
    var home = new URLSearchParams(location.search).get('homeurl');
    if (home) { location.href = home; }
  });
});
"""


def _png(width, height, pixel):
    """A PNG of RGB pixels; `pixel(x, y)` gives each one."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def icon_png(game_id):
    """The icon of a game: its colour with a dark frame of 4 pixels; None for an unknown game."""
    colour = ICON_COLOURS.get(game_id)
    if colour is None:
        return None
    frame = (0x20, 0x20, 0x20)

    def pixel(x, y):
        edge = min(x, y, ICON_SIZE - 1 - x, ICON_SIZE - 1 - y)
        return frame if edge < 4 else colour

    return _png(ICON_SIZE, ICON_SIZE, pixel)


def _art_png():
    return _png(32, 32, lambda x, y: (0x30, 0xC0, 0x60))


def add_arguments(parser):
    parser.add_argument("--casino", action="store_true",
                        help="the casino games: the game list, launcher, icons, game page and free spins")


def enabled(double):
    options = double.options
    return bool(getattr(options, "casino", False) or getattr(options, "showcase", False))


def extend_configuration(double, configuration, base):
    if not enabled(double):
        return
    configuration["cipService"] = {"enabled": True, "webGameModuleName": "tndCIPWebGame"}
    configuration["cipEnabled"] = ["desktop"]
    configuration["mode"] = "real"
    configuration["cipGamesLimitByJurisdiction"] = {"fr": 2}
    configuration.setdefault("pokercapi", base)
    configuration["cipLobbyIconsLocation"] = base + "/casino/icons/"


def launcher_reply(base, request):
    game_id = str(request.get("gameid", ""))
    variant = LAUNCH_VARIANTS.get(game_id)
    if variant is not None:
        return variant
    query = urllib.parse.urlencode({"g": game_id})
    return {"ticket": "TK1", "url": base + "/casino/game.html?" + query}


def _serve_icon(handler, path):
    name = path[len(ICON_PREFIX):]
    if not name.endswith(".png"):
        return False
    for form in ("home_", "category_"):
        if name.startswith(form):
            data = icon_png(name[len(form):-len(".png")])
            break
    else:
        data = None
    if data is None:
        handler.reply(404, b"no such icon\n", "text/plain")
        return True
    tag = '"%08x"' % (zlib.crc32(data) & 0xFFFFFFFF)
    if handler.headers.get("If-None-Match", "") == tag:
        handler.send_response(304)
        handler.send_header("ETag", tag)
        handler.send_header("Content-Length", "0")
        handler.end_headers()
        return True
    handler.send_response(200)
    handler.send_header("Content-Type", "image/png")
    handler.send_header("ETag", tag)
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    handler.wfile.write(data)
    return True


def serve(double, handler, method, path, body):
    """Answers the casino's requests; False for any other path or while off."""
    if not enabled(double):
        return False
    if path == LIST_PATH and method == "POST":
        handler.reply_json(200, {"games": GAMES})
        return True
    if path == LAUNCHER_PATH and method == "POST":
        handler.reply_json(200, launcher_reply(double.base_url(), handler.json_body(body)))
        return True
    if path.startswith(ICON_PREFIX) and method == "GET":
        return _serve_icon(handler, path)
    pages = {
        "/casino/game.html": (_PAGE.encode(), "text/html"),
        "/casino/game.css": (_STYLES.encode(), "text/css"),
        "/casino/game.js": (_SCRIPT.encode(), "application/javascript"),
        "/casino/game.png": (_art_png(), "image/png"),
    }
    served = pages.get(path)
    if served is None or method != "GET":
        return False
    handler.reply(200, served[0], served[1])
    return True


def answer_command(double, component, client, command):
    """Answers "getcipfreespins" with the free spins; False for other commands or while off."""
    if not enabled(double) or component != STATUS_COMPONENT or command.get("action") != "getcipfreespins":
        return False
    double.components.send_body(STATUS_COMPONENT, client, {"tags": ["notify", "cipfreespins"],
                                                           "payLoad": {"freespins": json.loads(json.dumps(FREE_SPINS))}})
    double.components.send_body(component, client, {"tags": ["getcipfreespins", "ok"], "payLoad": {}})
    return True
