"""The double's casino: off without --casino or --showcase; its launcher
variants, its icons (real PNG files with an ETag and 304 on a repeat) and
the free-spins push that answers "getcipfreespins"."""

import json
import os
import struct
import sys
import types
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import casino  # noqa: E402


class Handler:
    """What casino.serve uses of the double's request handler."""

    def __init__(self, headers=None):
        self.headers = headers or {}
        self.status = None
        self.sent_headers = {}
        self.body = b""
        self.wfile = self

    def json_body(self, body):
        return json.loads(body or b"{}")

    def reply_json(self, status, value):
        self.reply(status, json.dumps(value).encode(), "application/json")

    def reply(self, status, data, content_type):
        self.status, self.body = status, data
        self.sent_headers["Content-Type"] = content_type

    def send_response(self, status):
        self.status = status

    def send_header(self, name, value):
        self.sent_headers[name] = value

    def end_headers(self):
        pass

    def write(self, data):
        self.body += data


class Components:
    def __init__(self):
        self.sent = []

    def send_body(self, component, client, body):
        self.sent.append((component, client, body))


def make_double(**options):
    double = types.SimpleNamespace(options=types.SimpleNamespace(**options), components=Components())
    double.base_url = lambda: "http://127.0.0.1:9"
    return double


def png_size_and_pixel(data):
    """The width, height and first pixel of the middle row of an RGB PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    width, height = struct.unpack(">II", data[16:24])
    position, idat = 8, b""
    while position < len(data):
        length = struct.unpack(">I", data[position:position + 4])[0]
        kind = data[position + 4:position + 8]
        if kind == b"IDAT":
            idat += data[position + 8:position + 8 + length]
        position += 12 + length
    rows = zlib.decompress(idat)
    stride = 1 + 3 * width
    middle = rows[(height // 2) * stride:(height // 2 + 1) * stride]
    x = width // 2
    return width, height, tuple(middle[1 + 3 * x:4 + 3 * x])


class CasinoTest(unittest.TestCase):
    def test_off_without_its_switches(self):
        configuration = {}
        casino.extend_configuration(make_double(casino=False, showcase=False), configuration, "http://b")
        self.assertEqual({}, configuration)
        handler = Handler()
        self.assertFalse(casino.serve(make_double(casino=False, showcase=False), handler, "POST", casino.LIST_PATH, b""))

    def test_configuration_enables_the_service_for_the_desktop(self):
        for switch in ({"casino": True, "showcase": False}, {"casino": False, "showcase": True}):
            configuration = {}
            casino.extend_configuration(make_double(**switch), configuration, "http://b")
            self.assertEqual({"enabled": True, "webGameModuleName": "tndCIPWebGame"}, configuration["cipService"])
            self.assertEqual(["desktop"], configuration["cipEnabled"])
            self.assertEqual("http://b", configuration["pokercapi"])
            self.assertEqual({"fr": 2}, configuration["cipGamesLimitByJurisdiction"])

    def test_launcher_variants(self):
        cases = {
            "starfruit": ("TK1", "http://127.0.0.1:9/casino/game.html?g=starfruit"),
            "variant-url19": ("TK1", "http://127.0.0.1/ab"),
            "variant-url20": ("TK1", "http://127.0.0.1/abc"),
            "variant-emptyticket": ("", None),
        }
        for game, (ticket, url) in cases.items():
            handler = Handler()
            self.assertTrue(casino.serve(make_double(casino=True), handler, "POST", casino.LAUNCHER_PATH,
                                         json.dumps({"gameid": game}).encode()))
            reply = json.loads(handler.body)
            self.assertEqual(ticket, reply["ticket"], game)
            if url is not None:
                self.assertEqual(url, reply["url"], game)
        self.assertEqual(19, len(casino.LAUNCH_VARIANTS["variant-url19"]["url"]))
        self.assertEqual(20, len(casino.LAUNCH_VARIANTS["variant-url20"]["url"]))
        self.assertIn("errorcode", casino.LAUNCH_VARIANTS["variant-errorcode"])
        self.assertFalse(casino.LAUNCH_VARIANTS["variant-nothttp"]["url"].startswith("http"))

    def test_icons_are_coloured_pngs_revalidated_by_their_tag(self):
        double = make_double(casino=True)
        first = Handler()
        self.assertTrue(casino.serve(double, first, "GET", casino.ICON_PREFIX + "category_goldrush.png", b""))
        self.assertEqual(200, first.status)
        self.assertEqual((64, 64, casino.ICON_COLOURS["goldrush"]), png_size_and_pixel(first.body))
        tag = first.sent_headers["ETag"]
        again = Handler({"If-None-Match": tag})
        casino.serve(double, again, "GET", casino.ICON_PREFIX + "category_goldrush.png", b"")
        self.assertEqual(304, again.status)
        self.assertEqual(b"", again.body)
        home = Handler()
        casino.serve(double, home, "GET", casino.ICON_PREFIX + "home_new.png", b"")
        self.assertEqual(casino.ICON_COLOURS["new"], png_size_and_pixel(home.body)[2])
        unknown = Handler()
        casino.serve(double, unknown, "GET", casino.ICON_PREFIX + "home_nosuchgame.png", b"")
        self.assertEqual(404, unknown.status)

    def test_free_spins_answer_their_command(self):
        double = make_double(casino=True)
        self.assertFalse(casino.answer_command(double, casino.STATUS_COMPONENT, "c", {"action": "getbalance"}))
        self.assertTrue(casino.answer_command(double, casino.STATUS_COMPONENT, "c", {"action": "getcipfreespins"}))
        push = double.components.sent[0][2]
        self.assertEqual(["notify", "cipfreespins"], push["tags"])
        self.assertEqual(casino.FREE_SPINS, push["payLoad"]["freespins"])
        self.assertEqual(["getcipfreespins", "ok"], double.components.sent[1][2]["tags"])

    def test_the_game_page_names_its_files(self):
        double = make_double(casino=True)
        for path, kind in (("/casino/game.html", "text/html"), ("/casino/game.css", "text/css"),
                           ("/casino/game.js", "application/javascript"), ("/casino/game.png", "image/png")):
            handler = Handler()
            self.assertTrue(casino.serve(double, handler, "GET", path, b""), path)
            self.assertEqual(kind, handler.sent_headers["Content-Type"], path)
        page = Handler()
        casino.serve(double, page, "GET", "/casino/game.html", b"")
        for name in (b"game.css", b"game.js", b"game.png", b'id="exit"'):
            self.assertIn(name, page.body)


if __name__ == "__main__":
    unittest.main()
