"""The operator double's sit-and-go tables: a queue and a short tournament
for every "joinSNGQueues".

Hooked into operatord.py with one call each from its arguments, its command
answers and its control endpoints:

- "joinSNGQueues" {"sngids": [id], "instance", "buyInType", "ticketId"?} at
  "tourctrljid" for a queue of sng_lobby.GAMES (its jackpot queue aside: that
  is jackpot_tables.py's) gets its usual "ok", then
  from the table address one "notify"/"sngqueue" {"instance", "queues":
  [[id, registered, seats, kind]]}: four positions, as the server sends
  them (registered REGISTERED of the queue's seats, kind 2 sit-and-go);
- after `--sng-start-delay` seconds (2; the waiting screen stays up that
  long) the queue fills ([id, seats, seats, 2]) and scripts/sng_table.jsonl
  is played for that join: the greeting "hello"/"init" and, after the
  client's "hello", "hello"/"ok", both with the tournament's "refid"; one
  hand's "init" seating the hero; "leave" {"errorcode": "TOURWIN", "phs":
  ["1", prize]}. "$instance", "$sng" and "$tournament" stand for the join's
  instance, queue id and a tournament id of its own (880001 onwards);
- POST /control/sng-table {"hold": true} keeps the next joins in the queue
  until {"start": true} starts their tournaments; {"registered": n} sends
  the held joins a queue notice with n registered; {"hold": false} starts
  them at the delay again;
- with `--dealer` the full queue starts a dealer sit-and-go (dealer/sng.py)
  in place of the script;
- {"errorcode": code} drops the held joins from the queue with one
  "notify"/"sngqueue" {"instance", "queues": [], "errorcode": code} each, as
  the server's queue errors come;
- "joinSNGQueues" with an empty "sngids" (leaving the queue) gets its "ok"
  and a "notify"/"sngqueue" with empty "queues"; other queues only "ok".
  {"confirmLeave": false} keeps that notice back, as a server that never
  confirms the leave: the leave gets only its "ok"; {"confirmLeave": true}
  confirms again.
"""

import json
import os
import threading

import sng_lobby
from dealer import hooks as dealer

HERE = os.path.dirname(os.path.abspath(__file__))
TOURNAMENT_CONTROL = "tourctrl@poker.localhost"
TABLE_ADDRESS = "table-4712@poker.localhost"
HAND_ADDRESS = "hand-4712@poker.localhost"
SCRIPT = os.path.join(HERE, "scripts", "sng_table.jsonl")
REGISTERED = 4
KIND_SNG = 2
FIRST_TOURNAMENT = 880001


class State:
    def __init__(self, options):
        self.lock = threading.Lock()
        self.hold = False
        self.held = []
        self.delay = options.sng_start_delay
        self.next_tournament = FIRST_TOURNAMENT
        self.confirm_leave = True


def state_of(double):
    with double.lock:
        if not hasattr(double, "sng_tables"):
            double.sng_tables = State(double.options)
        return double.sng_tables


def add_arguments(parser):
    parser.add_argument("--sng-start-delay", type=float, default=2.0,
                        help="seconds between the sit-and-go queue notice and the tournament's start")


def seats_of(sng_id):
    # A jackpot queue of the list is played by jackpot_tables.py.
    for game in sng_lobby.GAMES:
        if game["sngid"] == sng_id and game["rules"]["tournamentType"] != "JPSNG":
            return game["rules"]["minimumPlayers"]
    return 0


def substitute(value, names):
    """The script value with the "$" names replaced, at any depth."""
    if isinstance(value, str):
        return names.get(value, value)
    if isinstance(value, list):
        return [substitute(element, names) for element in value]
    if isinstance(value, dict):
        return {key: substitute(element, names) for key, element in value.items()}
    return value


def script_lines(join):
    with open(SCRIPT, encoding="utf-8") as script:
        lines = [json.loads(line) for line in script if line.strip()]
    return substitute(lines, {"$instance": join["instance"], "$sng": join["sng"],
                              "$tournament": join["tournament"]})


def queue_notice(double, join, registered, client):
    entry = [join["sng"], registered, seats_of(join["sng"]), KIND_SNG]
    double.send_to_client(TABLE_ADDRESS, {"tags": ["notify", "sngqueue"],
                                          "payLoad": {"instance": join["instance"], "queues": [entry]}},
                          client)


def start(double, join):
    queue_notice(double, join, seats_of(join["sng"]), join["client"])
    if dealer.deals_sng(double, join["sng"]):
        dealer.start_sng(double, join)
        return
    double.play_lines(script_lines(join), {"table": TABLE_ADDRESS, "hand": HAND_ADDRESS})


def on_command(double, component, client, command):
    """Starts the queue and the tournament for a join; the double still answers "ok"."""
    if component != TOURNAMENT_CONTROL or command["action"] != "joinSNGQueues":
        return
    params = command.get("params") or {}
    ids = params.get("sngids")
    instance = params.get("instance")
    if not isinstance(instance, str) or not isinstance(ids, list):
        return
    if not ids:
        with state_of(double).lock:
            confirm = state_of(double).confirm_leave
        if confirm:
            double.send_to_client(TABLE_ADDRESS, {"tags": ["notify", "sngqueue"],
                                                  "payLoad": {"instance": instance, "queues": []}}, client)
        return
    if len(ids) != 1 or seats_of(ids[0]) == 0:
        return
    state = state_of(double)
    with state.lock:
        join = {"instance": instance, "sng": ids[0], "tournament": state.next_tournament, "client": client}
        state.next_tournament += 1
    queue_notice(double, join, REGISTERED, client)
    with state.lock:
        if state.hold:
            state.held.append(join)
            return
        delay = state.delay
    threading.Timer(delay, start, (double, join)).start()


def control(double, handler, method, name, body):
    """POST /control/sng-table; False for other names."""
    if method != "POST" or name != "sng-table":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    released = []
    refused = []
    errorcode = request.get("errorcode")
    with state.lock:
        if "confirmLeave" in request:
            state.confirm_leave = bool(request["confirmLeave"])
        if isinstance(errorcode, str):
            refused, state.held = state.held, []
        if "hold" in request:
            state.hold = bool(request["hold"])
        held = list(state.held)
        if request.get("start") or not state.hold:
            released, state.held = state.held, []
    if isinstance(request.get("registered"), int):
        for join in held:
            queue_notice(double, join, request["registered"], join["client"])
    for join in refused:
        double.send_to_client(TABLE_ADDRESS, {"tags": ["notify", "sngqueue"],
                                              "payLoad": {"instance": join["instance"], "queues": [],
                                                          "errorcode": errorcode}},
                              join["client"])
    for join in released:
        start(double, join)
    handler.reply_json(200, {"ok": True, "started": len(released), "held": len(held), "refused": len(refused)})
    return True
