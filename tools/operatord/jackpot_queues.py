"""The operator double's refusals of jackpot sit-and-go registrations.

Hooked into operatord.py with one call from its command answers (before
jackpot_tables.py, which queues the joins it leaves) and one from its
control endpoints:

- POST /control/jackpot-queue {"errorcode": code} refuses the "joinSNGQueues"
  at "tourctrljid" for a queue of lobby_lists.JACKPOT_QUEUES that follow:
  each still gets its usual "ok", then from the table address one
  "notify"/"sngqueue" {"instance", "queues": [], "errorcode": code}, the
  server's queue errors ("INSUFFICIENT_FUNDS", "PLAYER_SELF_EXCLUDED" ...),
  and is neither queued nor played; {"errorcode": null} accepts them again.
"""

import threading

import jackpot_tables

TOURNAMENT_CONTROL = "tourctrl@poker.localhost"


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.errorcode = None


def state_of(double):
    with double.lock:
        if not hasattr(double, "jackpot_queues"):
            double.jackpot_queues = State()
        return double.jackpot_queues


def refuse(double, component, client, command):
    """True when the jackpot join was refused; False leaves it to jackpot_tables.py."""
    if component != TOURNAMENT_CONTROL or command["action"] != "joinSNGQueues":
        return False
    params = command.get("params") or {}
    ids = params.get("sngids")
    instance = params.get("instance")
    if not isinstance(instance, str) or not isinstance(ids, list) or len(ids) != 1:
        return False
    if jackpot_tables.seats_of(ids[0]) == 0:
        return False
    state = state_of(double)
    with state.lock:
        errorcode = state.errorcode
    if errorcode is None:
        return False
    payload = {"instance": instance, "queues": [], "errorcode": errorcode}
    double.send_to_client(jackpot_tables.TABLE_ADDRESS, {"tags": ["notify", "sngqueue"], "payLoad": payload}, client)
    return True


def control(double, handler, method, name, body):
    """POST /control/jackpot-queue {"errorcode"}; False for other names."""
    if method != "POST" or name != "jackpot-queue":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        state.errorcode = request.get("errorcode")
    handler.reply_json(200, {"ok": True})
    return True
