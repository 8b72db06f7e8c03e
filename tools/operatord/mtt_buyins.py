"""The operator double's side of the tournament registrations.

Hooked into operatord.py with one call from its command answers and one
from its control endpoints:

- "addPlayer" at the tournament controller is answered from it with
  {"tags": ["addPlayer", status], "payLoad": {"trid", "instance"}}: "ok" by
  default; POST /control/addplayer {"status": "error", "errorcode",
  "error"} sets the answers that follow ({"status": "ok"} goes back).
The commands themselves are in the journal like every other one.
"""

import copy
import threading


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.answer = {"status": "ok"}


def state_of(double):
    with double.lock:
        if not hasattr(double, "mtt_buyins"):
            double.mtt_buyins = State()
        return double.mtt_buyins


def answer_command(double, component, client, command):
    """Answers "addPlayer"; False leaves the command to the double."""
    if command["action"] != "addPlayer":
        return False
    params = command.get("params") or {}
    state = state_of(double)
    with state.lock:
        answer = copy.deepcopy(state.answer)
    status = answer.pop("status", "ok")
    payload = {"trid": params.get("trid"), "instance": params.get("instance")}
    payload.update(answer)
    double.components.send_body(component, client, {"tags": ["addPlayer", status], "payLoad": payload})
    return True


def control(double, handler, method, name, body):
    """POST /control/addplayer {"status", "errorcode", "error"}; False for other endpoints."""
    if name != "addplayer" or method != "POST":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        state.answer = {key: request[key] for key in ("status", "errorcode", "error") if key in request}
    handler.reply_json(200, {"ok": True})
    return True
