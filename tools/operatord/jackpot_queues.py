"""The operator double's jackpot sit-and-go queues: what a "joinSNGQueues"
for one of lobby_lists.JACKPOT_QUEUES gets besides its "ok".

Hooked into operatord.py with one call from its command answers and one
from its control endpoints:

- "joinSNGQueues" {"sngids": [id], "instance", "buyInType", "ticketId"?,
  "disableExtra"?} at "tourctrljid" for a jackpot queue is answered from the
  table address with one "notify"/"sngqueue" {"instance", "queues": [[id,
  registered, seats, 3]]}: four positions, kind 3 for a jackpot queue;
  registered is 1 unless POST /control/jackpot-queue {"registered": n} set
  another count;
- POST /control/jackpot-queue {"errorcode": code} refuses the joins that
  follow with {"instance", "queues": [], "errorcode": code} instead (the
  server's queue errors: "INSUFFICIENT_FUNDS", "PLAYER_SELF_EXCLUDED" ...);
  {"errorcode": null} accepts them again.
The draw and the game that follow the full queue are scripts
(tests/data/jackpot/); leaving the queue is sng_tables.py's.
"""

import threading

import lobby_lists

TOURNAMENT_CONTROL = "tourctrl@poker.localhost"
TABLE_ADDRESS = "table-4712@poker.localhost"
KIND_JACKPOT = 3


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.registered = 1
        self.errorcode = None


def state_of(double):
    with double.lock:
        if not hasattr(double, "jackpot_queues"):
            double.jackpot_queues = State()
        return double.jackpot_queues


def seats_of(sng_id):
    for game in lobby_lists.JACKPOT_QUEUES:
        if game["sngid"] == sng_id:
            return game["rules"]["minimumPlayers"]
    return 0


def on_command(double, component, client, command):
    """Sends the queue notice of a jackpot join; the double still answers "ok"."""
    if component != TOURNAMENT_CONTROL or command["action"] != "joinSNGQueues":
        return
    params = command.get("params") or {}
    ids = params.get("sngids")
    instance = params.get("instance")
    if not isinstance(instance, str) or not isinstance(ids, list) or len(ids) != 1:
        return
    seats = seats_of(ids[0])
    if seats == 0:
        return
    state = state_of(double)
    with state.lock:
        registered, errorcode = state.registered, state.errorcode
    payload = {"instance": instance, "queues": [[ids[0], registered, seats, KIND_JACKPOT]]}
    if errorcode is not None:
        payload = {"instance": instance, "queues": [], "errorcode": errorcode}
    double.send_to_client(TABLE_ADDRESS, {"tags": ["notify", "sngqueue"], "payLoad": payload}, client)


def control(double, handler, method, name, body):
    """POST /control/jackpot-queue {"registered"?, "errorcode"?}; False for other names."""
    if method != "POST" or name != "jackpot-queue":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        if isinstance(request.get("registered"), int):
            state.registered = request["registered"]
        if "errorcode" in request:
            state.errorcode = request["errorcode"]
    handler.reply_json(200, {"ok": True})
    return True
