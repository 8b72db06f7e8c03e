"""The operator double's data for the lobby of one tournament, on with
--mtt-lobby (or --showcase); off, the double answers as before.

Hooked into operatord.py with one call each from its arguments, its
configuration (the HUD service's "tableHUDService" section, so that the
client has a HUD service), its commands and its HTTP serving:

- "details_subscribe" {"id", "type", "limitplayerupdates"} (to "monitorjid",
  over the monitor connection of --monitor-account) and the lobby's
  "subscribeToMttLobby" {"tournamentId"} (to "hudjid") are each answered by
  one "trnupdate" push from the monitor component with the
  tournament's details, merged by the client into the record of the list:
  twelve players, ten paid places with their prizes, twelve blind levels of
  ten minutes. Tournament 1000 (the first of lobby_lists.py's list) is
  script 1 of the design: it starts 30 minutes after the subscription,
  "NOT_STARTED", with a progressive bounty, rebuys and an add-on, a
  duration estimate, a description with a read-more link and an image;
- "lobby_subscribe" pushes the phased pair of script 2: the phase-1 flight
  1900 ("lastPlayedLevel" 12, "targetTournament" 1901) and its phase-2
  tournament 1901 ("firstPlayedLevel" 13);
- GET /mtt-lobby/banner.png serves the tournament image (a 64 x 64 PNG drawn
  at start), the "image" link of tournament 1000;
- POST /control/mtt-lobby {"start": true} moves script 1 past its start:
  tournament 1000 is "ON_BREAK" at level 3 (started 25 minutes ago, the
  break ending in 5), pushed at once to every connection that subscribed to
  its details and given in every later answer.

GET /control/mtt-lobby answers what the client holds of the tournaments'
details (script 3: one tournament shown in the lobby and in a window of its
own is one subscription): {"started", "subscribes": {trid: commands},
"unsubscribes": {trid: commands}, "subscribed": [trids]}, a tournament
subscribed while more "details_subscribe" than "details_unsubscribe" of it
came.

Once started, the player's own alias (identities.py) is the fifth player of
tournament 1000, so that the lobby shows the player's row. The lobby's
"subscribeToMttLobby" of tournament 1000 also brings, from the HUD
component, an "mttNotesUpdate" with the tags the player gave two of its
players (Player02 tag 1, Player03 tag 4).

"details_unsubscribe", "subscribeToMttLobby" and "unsubscribeFromMttLobby"
get the double's plain "ok"; mtt_schedule.py answers "removePlayer" and
"getrailinfo", mtt_buyins.py "addPlayer". Every body the client sends is
logged by the double, so that a test counts the subscriptions there.
"""
import io
import struct
import threading
import zlib

import double_clock
import identities


DEMO_TRID = 1000
PHASE1_TRID = 1900
PHASE2_TRID = 1901
BANNER_PATH = "/mtt-lobby/banner.png"
BRAND = "morvikfr"
MONITOR = "monitor@poker.localhost"
HUD = "hud@poker.localhost"
HERO_INDEX = 4
NOTES = [{"alias": "Player02", "note": "", "tag": 1}, {"alias": "Player03", "note": "", "tag": 4}]
PLAYER_COUNT = 12
PLACES_PAID = 10
LEVEL_SECONDS = 600
RUNNING_LEVEL = 3


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.started = False
        # The addresses that asked for tournament 1000's details.
        self.subscribers = set()
        # The "details_subscribe" and "details_unsubscribe" commands by trid.
        self.subscribes = {}
        self.unsubscribes = {}

    def count(self, action, params):
        """Counts a details command's tournaments."""
        counts = self.subscribes if action == "details_subscribe" else self.unsubscribes
        ids = params.get("ids") if action == "details_unsubscribe" else [params.get("id")]
        for trid in ids if isinstance(ids, list) else []:
            try:
                trid = int(trid)
            except (TypeError, ValueError):
                continue
            counts[trid] = counts.get(trid, 0) + 1

    def report(self):
        subscribed = sorted(trid for trid, count in self.subscribes.items()
                            if count > self.unsubscribes.get(trid, 0))
        return {"started": self.started, "subscribed": subscribed,
                "subscribes": {str(trid): count for trid, count in sorted(self.subscribes.items())},
                "unsubscribes": {str(trid): count for trid, count in sorted(self.unsubscribes.items())}}


def state_of(double):
    with double.lock:
        if not hasattr(double, "mtt_lobby"):
            double.mtt_lobby = State()
        return double.mtt_lobby


def add_arguments(parser):
    parser.add_argument("--mtt-lobby", action="store_true",
                        help="tournament details, the phased pair and the image of the tournament lobby")


def enabled(double):
    options = double.options
    return getattr(options, "mtt_lobby", False) or getattr(options, "showcase", False)


def extend_configuration(double, configuration):
    """The HUD service's section: without it the client makes no HUD service,
    and the lobby sends no "subscribeToMttLobby"."""
    if enabled(double):
        configuration.setdefault("tableHUDService", {"colorsProfileTags": [4294967295, 4293348412, 4281578561]})


def banner_png():
    """A 64 x 64 picture: a gold trophy cup on a dark blue field."""
    size = 64
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            cup = 18 <= y <= 40 and abs(x - 31.5) <= 14 - (y - 18) * 0.35
            stem = 40 < y <= 50 and abs(x - 31.5) <= 3
            base = 50 < y <= 56 and abs(x - 31.5) <= 12
            colour = (241, 196, 15) if cup or stem or base else (28, 48, 92)
            rows.extend(bytes(colour + (255,)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = io.BytesIO()
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
    out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
    out.write(chunk(b"IEND", b""))
    return out.getvalue()


BANNER = banner_png()


def details(double, trid):
    """The "trnupdate" payLoad of the tournament's details."""
    players = [[100 * (20000 - 900 * index), -1, "Player%02d" % (index + 1), index + 1, {"bounties": index % 3}]
               for index in range(PLAYER_COUNT)]
    levels = [{"sb": 100 * 10 * level, "bb": 100 * 20 * level, "profile": {"ante": 100 * 2 * level if level > 3 else 0}}
              for level in range(1, 13)]
    prizes = [{"first": 1, "last": 1, "prize": {"value": 40000, "description": "400.00"}},
              {"first": 2, "last": 3, "prize": {"value": 15000, "description": "150.00"}},
              {"first": 4, "last": PLACES_PAID, "prize": {"value": 2500, "description": "25.00"}}]
    payload = {"trid": trid, "players": players, "count": PLAYER_COUNT, "placesPaid": PLACES_PAID, "prizes": prizes,
               "levels": levels, "levelLength": 600, "levelTimeUnits": "seconds", "minimumPlayers": 2,
               "maximumPlayers": 180}
    if trid != DEMO_TRID:
        return payload
    now = int(double_clock.now())
    state = state_of(double)
    with state.lock:
        started = state.started
    start = now - 2 * LEVEL_SECONDS - 300 if started else now + 1800
    payload.update({
        "tname": "Sunday Bounty Special", "game": "HoldEm", "type": "NL", "tournamentStatus": "NOT_STARTED",
        "time": start, "registrationOpens": now - 3600, "registrationCloses": start + 3600,
        "unregistrationCloses": start, "entryAllowed": True, "buyIn": 1100, "rake": 100, "prizePool": 100000,
        "totalBountyPrizes": 6000, "seats": 9, "stack": 100 * 10000,
        "tournamentTags": ["turbo", "bounty"], "bounty": {"value": 500, "progressive": 0.5},
        "rebuyRules": {"rebuys": {"rebuyLimit": 2, "cost": 1000, "chips": 100 * 10000, "levels": 6},
                       "addon": {"cost": 1000, "chips": 100 * 15000, "levels": 6}, "lateRegistrationLevels": 6},
        "durationEstimateSeconds": 5400,
        "description": "Twelve players, ten paid places, half of each bounty on your head.",
        "extraLinks": {"readMore": {BRAND: "https://example.org/tournaments/sunday"}},
        "image": double.base_url() + BANNER_PATH,
    })
    if started:
        payload.update(running(levels, now))
        players[HERO_INDEX][2] = identities.current_alias(double)
    return payload


def running(levels, now):
    """Script 1 past its start: on the break after level 3, every player still in."""
    level = levels[RUNNING_LEVEL - 1]
    following = levels[RUNNING_LEVEL]
    return {"tournamentStatus": "ON_BREAK", "level": RUNNING_LEVEL, "sb": level["sb"], "bb": level["bb"],
            "ante": level["profile"]["ante"], "nextBreak": now + 300, "playersleft": PLAYER_COUNT,
            "tablecount": 2, "nextLevel": {"time": now + 300, "sb": following["sb"], "bb": following["bb"],
                                           "ante": following["profile"]["ante"]}}


def phased_pair():
    now = int(double_clock.now())
    flight = {"trid": PHASE1_TRID, "tname": "Millions Phase 1A", "game": "HoldEm", "type": "NL",
              "tournamentStatus": "NOT_STARTED", "time": now + 3600, "registrationOpens": now - 3600,
              "registrationCloses": now + 7200, "buyIn": 550, "rake": 50, "lastPlayedLevel": 12,
              "targetTournament": PHASE2_TRID, "tournamentTags": ["phase"], "levelLength": 600,
              "levelTimeUnits": "seconds"}
    final = {"trid": PHASE2_TRID, "tname": "Millions Phase 2", "game": "HoldEm", "type": "NL",
             "tournamentStatus": "NOT_STARTED", "time": now + 86400, "firstPlayedLevel": 13,
             "tournamentTags": ["phase"], "levelLength": 900, "levelTimeUnits": "seconds"}
    return [flight, final]


def on_command(double, component, client, command):
    """Pushes what a command calls for; the command is still answered by the double."""
    if not enabled(double):
        return
    action = command.get("action")
    params = command.get("params") or {}
    if action in ("details_subscribe", "details_unsubscribe") and isinstance(params, dict):
        state = state_of(double)
        with state.lock:
            state.count(action, params)
    # The lobby's own subscription brings the details again: its data block
    # fills at their update, also when a list row subscribed first (a counted
    # "details_subscribe" is sent once) or there is no monitor connection.
    lobby = action == "subscribeToMttLobby"
    if action == "details_subscribe" or lobby:
        try:
            trid = int(params.get("tournamentId" if lobby else "id", 0))
        except (TypeError, ValueError):
            return
        if trid == DEMO_TRID:
            state = state_of(double)
            with state.lock:
                state.subscribers.add(client)
        if trid > 0:
            double.components.send_body(MONITOR, client, {"tags": ["trnupdate"], "payLoad": details(double, trid)})
        if lobby and trid == DEMO_TRID:
            double.components.send_body(HUD, client, {"tags": ["mttNotesUpdate"], "payLoad": {"notes": NOTES}})
    elif action == "lobby_subscribe":
        for record in phased_pair():
            double.components.send_body(MONITOR, client, {"tags": ["trnupdate"], "payLoad": record})


def control(double, handler, method, name, body):
    """POST and GET /control/mtt-lobby; False for other names."""
    if method not in ("POST", "GET") or name != "mtt-lobby" or not enabled(double):
        return False
    state = state_of(double)
    if method == "GET":
        with state.lock:
            report = state.report()
        handler.reply_json(200, report)
        return True
    request = handler.json_body(body)
    with state.lock:
        if request.get("start"):
            state.started = True
        subscribers = sorted(state.subscribers)
    for client in subscribers:
        double.send_to_client(MONITOR, {"tags": ["trnupdate"], "payLoad": details(double, DEMO_TRID)}, client)
    handler.reply_json(200, {"ok": True, "pushed": len(subscribers)})
    return True


def serve(double, handler, method, path):
    """The tournament image; False for every other path."""
    if path != BANNER_PATH or method != "GET" or not enabled(double):
        return False
    handler.reply(200, BANNER, "image/png")
    return True
