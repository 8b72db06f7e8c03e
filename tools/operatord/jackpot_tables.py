"""The operator double's jackpot sit-and-go tables: a queue, the prize draw
and a short tournament for every "joinSNGQueues" of a jackpot queue.

Hooked into operatord.py with one call each from its arguments, its command
answers and its control endpoints:

- "joinSNGQueues" {"sngids": [id], "instance", "buyInType", "ticketId"?,
  "disableExtra"?} at "tourctrljid" for a jackpot queue of
  lobby_lists.JACKPOT_QUEUES or sng_lobby.GAMES gets its usual "ok", then from the table
  address one "notify"/"sngqueue" {"instance", "queues": [[id, registered,
  seats, kind]]}: four positions, as the server sends them (REGISTERED of
  the queue's seats, kind 3 jackpot sit-and-go);
- after `--jackpot-start-delay` seconds (2) the queue fills ([id, seats,
  seats, 3]) and scripts/jackpot_table.jsonl is played for that join: the
  greeting "hello"/"init" with the draw ("lotteryactive" true,
  "lotteryDetails" with the extra feature available, but without the
  offer's limits: the client cannot show the offer)
  and the tournament's "refid"; after the client's "hello", "hello"/"ok"
  and the tournament's blinds ("trnupdate": 10/20, 15/30 in five minutes);
  after the client's "jpsngextra" (the decline at the draw's prize step),
  one hand's "init" seating the hero; "leave" {"errorcode": "TOURWIN",
  "phs": ["1", prize]}. "$instance",
  "$sng" and "$tournament" stand for the join's instance, queue id and a
  tournament id of its own (890001 onwards);
- with the promotions on (`--promotions`, `--showcase`) the game's hand is
  followed by the token wheel's "campaignUpdate" naming the join's instance,
  from "promogamejid" (jackpot_promotions.game_campaign_update), and six
  seconds before the game goes on to its end;
- `--jackpot-boost PRIZE` (0: off) adds the boost promotion's part to the
  greeting, "tridoboost" {"animationtime": 3000, "prizeid": PRIZE}, as the
  server sends it while the player's boost runs, and holds the game's end
  four seconds, so that the boost's animation plays at the reveal;
- POST /control/jackpot-table {"hold": true} keeps the next joins in the
  queue until {"start": true}; {"hold": false} starts them at the delay again;
  {"join": {"instance", "sng"}} queues a join as if the client had sent it.
- with `--dealer` the full queue starts a dealer jackpot sit-and-go
  (dealer/jackpot.py) in place of the script.
The "jpsngextra" answer itself is jackpot_extras.py's.
"""

import json
import os
import threading

import double_clock
import jackpot_promotions
import lobby_lists
import promotions
import sng_lobby
import sng_tables
from dealer import hooks as dealer

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE_ADDRESS = "table-4713@poker.localhost"
HAND_ADDRESS = "hand-4713@poker.localhost"
SCRIPT = os.path.join(HERE, "scripts", "jackpot_table.jsonl")
REGISTERED = 1
KIND_JACKPOT = 3
FIRST_TOURNAMENT = 890001
BOOST_ANIMATION_MS = 3000
# How long the game goes on after the wheel's step, for the bar to play it and
# the boost's popup to be seen before the result.
CAMPAIGN_STEP_SECONDS = 6
# When the script's tournament reaches its next blind level.
NEXT_LEVEL_SECONDS = 300


class State:
    def __init__(self, options):
        self.lock = threading.Lock()
        self.hold = False
        self.held = []
        self.delay = options.jackpot_start_delay
        self.next_tournament = FIRST_TOURNAMENT


def state_of(double):
    with double.lock:
        if not hasattr(double, "jackpot_tables"):
            double.jackpot_tables = State(double.options)
        return double.jackpot_tables


def add_arguments(parser):
    parser.add_argument("--jackpot-start-delay", type=float, default=2.0,
                        help="seconds between the jackpot queue notice and the draw's start")
    parser.add_argument("--jackpot-boost", type=int, default=0, metavar="PRIZE",
                        help="the boost prize id the draw's greeting carries (0: no boost part)")


def jackpot_queues():
    # The sit-and-go list's jackpot queue too: the lobby's jackpot page offers it first.
    return lobby_lists.JACKPOT_QUEUES + [game for game in sng_lobby.GAMES
                                         if game["rules"]["tournamentType"] == "JPSNG"]


def seats_of(sng_id):
    for game in jackpot_queues():
        if game["sngid"] == sng_id:
            return game["rules"]["minimumPlayers"]
    return 0


def script_lines(join, boost=0):
    with open(SCRIPT, encoding="utf-8") as script:
        lines = [json.loads(line) for line in script if line.strip()]
    lines = sng_tables.substitute(lines, {"$instance": join["instance"], "$sng": join["sng"],
                                          "$tournament": join["tournament"],
                                          "$nextLevel": int(double_clock.now()) + NEXT_LEVEL_SECONDS})
    if boost > 0:
        for line in lines:
            body = line.get("body") or {}
            if body.get("tags") == ["hello", "init"]:
                body["payLoad"]["tridoboost"] = {"animationtime": BOOST_ANIMATION_MS, "prizeid": boost}
        # The game's end waits for the boost's animation, which the reveal plays.
        leave = next(i for i, line in enumerate(lines) if (line.get("body") or {}).get("tags") == ["leave"])
        lines.insert(leave, {"pause": BOOST_ANIMATION_MS / 1000 + 1})
    return lines


def queue_notice(double, join, registered):
    entry = [join["sng"], registered, seats_of(join["sng"]), KIND_JACKPOT]
    double.send_to_client(TABLE_ADDRESS, {"tags": ["notify", "sngqueue"],
                                          "payLoad": {"instance": join["instance"], "queues": [entry]}},
                          join["client"])


def start(double, join):
    queue_notice(double, join, seats_of(join["sng"]))
    if dealer.deals_jackpot(double, join["sng"]):
        dealer.start_jackpot(double, join)
        return
    lines = script_lines(join, double.options.jackpot_boost)
    if promotions.enabled(double):
        # While the game runs, so that the table's nudge still shows to step its bar.
        hand = next(i for i, line in enumerate(lines) if (line.get("body") or {}).get("tags") == ["init"])
        lines[hand + 1:hand + 1] = [
            {"from": "promogamejid", "body": jackpot_promotions.game_campaign_update(join["instance"])},
            {"pause": CAMPAIGN_STEP_SECONDS}]
    double.play_lines(lines, {"table": TABLE_ADDRESS, "hand": HAND_ADDRESS})


def on_command(double, component, client, command):
    """Queues a join of a jackpot queue and starts its draw; the double still answers "ok"."""
    if component != sng_tables.TOURNAMENT_CONTROL or command["action"] != "joinSNGQueues":
        return
    params = command.get("params") or {}
    ids = params.get("sngids")
    if isinstance(ids, list) and len(ids) == 1:
        join(double, params.get("instance"), ids[0], client)


def join(double, instance, sng_id, client):
    if not isinstance(instance, str) or seats_of(sng_id) == 0:
        return
    state = state_of(double)
    with state.lock:
        entry = {"instance": instance, "sng": sng_id, "tournament": state.next_tournament, "client": client}
        state.next_tournament += 1
    queue_notice(double, entry, REGISTERED)
    with state.lock:
        if state.hold:
            state.held.append(entry)
            return
        delay = state.delay
    threading.Timer(delay, start, (double, entry)).start()


def control(double, handler, method, name, body):
    """POST /control/jackpot-table; False for other names."""
    if method != "POST" or name != "jackpot-table":
        return False
    request = handler.json_body(body)
    if isinstance(request.get("join"), dict):
        join(double, request["join"].get("instance"), request["join"].get("sng"), "")
    state = state_of(double)
    with state.lock:
        if "hold" in request:
            state.hold = bool(request["hold"])
        released = []
        if request.get("start") or not state.hold:
            released, state.held = state.held, []
    for entry in released:
        start(double, entry)
    handler.reply_json(200, {"ok": True, "started": len(released)})
    return True
