"""The operator double's side of the buy-ins.

Hooked into operatord.py with one call from its command answers and one
from its control endpoints:

- a cash table's "onestep" (first buy-in) and "buyin" (top-up), sent to the
  table's address, are answered from that address with the table message
  {"tags": ["buyin", status], "payLoad": {"instance", "tid", "amount", ...}}:
  "ok" with "result": {} by default; POST /control/buyin {"status",
  "result", "errorcode"} sets the answers that follow ("result" may carry
  "cgticket": [ticket id, current value, start value]);
- the bonus shop's "buybundle" at "bshopjid" is answered "ok" with the
  bundle id (the popup does not wait for it).
The commands themselves are in the journal like every other one.
"""

import copy
import threading

TABLE_PREFIX = "table-"
BONUS_SHOP_COMPONENT = "bshop@poker.localhost"


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.answer = {"status": "ok", "result": {}}


def state_of(double):
    with double.lock:
        if not hasattr(double, "buyins"):
            double.buyins = State()
        return double.buyins


def answer_command(double, component, client, command):
    """Answers buy-in commands; False leaves the command to the double."""
    action = command["action"]
    params = command.get("params") or {}
    if action == "buybundle" and component == BONUS_SHOP_COMPONENT:
        double.components.send_body(component, client,
                                    {"tags": ["buybundle", "ok"], "payLoad": {"bundleid": params.get("bundleid")}})
        return True
    if action not in ("onestep", "buyin") or not component.startswith(TABLE_PREFIX):
        return False
    state = state_of(double)
    with state.lock:
        answer = copy.deepcopy(state.answer)
    status = answer.pop("status", "ok")
    payload = {"instance": params.get("instance"), "tid": params.get("tid"), "amount": params.get("amount")}
    payload.update(answer)
    double.components.send_body(component, client, {"tags": ["buyin", status], "payLoad": payload})
    return True


def control(double, handler, method, name, body):
    """POST /control/buyin {"status", "result", "errorcode"}; False for other endpoints."""
    if name != "buyin" or method != "POST":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        state.answer = {key: request[key] for key in ("status", "result", "errorcode") if key in request}
    handler.reply_json(200, {"ok": True})
    return True
