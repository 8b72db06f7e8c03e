"""The operator double's side of the jackpot sit-and-go extra draws.

Hooked into operatord.py with one call from its command answers and one
from its control endpoints:

- "jpsngextra" sent to a table address is answered from that address with
  the table message {"tags": ["jpsngextra", status], "payLoad": {"instance",
  "tid", "errorcode"?}}: "ok" by default; POST /control/jpsngextra
  {"status", "errorcode", "draw"} sets the answers that follow;
- after an "ok" to a command with "extra" true, the "draw" set there (a
  "lotteryDetails" object), when there is one, follows from the same address
  as the draw report {"tags": ["notify", "tour"], "payLoad": {"instance",
  "type": "jpsngextra", "lotteryDetails": draw}}.
A dealer jackpot table (dealer/jackpot.py) answers its own "jpsngextra".
The scripted jackpot game itself (queue countdown, hello with the lottery,
the draws and an error reply) is tests/data/jackpot/jackpot_sng.jsonl; the
commands are in the journal like every other one.
"""

import copy
import threading

TABLE_PREFIX = "table-"


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.answer = {"status": "ok"}
        self.draw = None


def state_of(double):
    with double.lock:
        if not hasattr(double, "jackpot_extras"):
            double.jackpot_extras = State()
        return double.jackpot_extras


def answer_command(double, component, client, command):
    """Answers "jpsngextra" at a table; False leaves the command to the double."""
    if command["action"] != "jpsngextra" or not component.startswith(TABLE_PREFIX):
        return False
    params = command.get("params") or {}
    state = state_of(double)
    with state.lock:
        answer = copy.deepcopy(state.answer)
        draw = copy.deepcopy(state.draw)
    status = answer.pop("status", "ok")
    payload = {"instance": params.get("instance"), "tid": params.get("tid")}
    payload.update(answer)
    double.components.send_body(component, client, {"tags": ["jpsngextra", status], "payLoad": payload})
    if status == "ok" and params.get("extra") is True and draw is not None:
        report = {"instance": params.get("instance"), "type": "jpsngextra", "lotteryDetails": draw}
        double.components.send_body(component, client, {"tags": ["notify", "tour"], "payLoad": report})
    return True


def control(double, handler, method, name, body):
    """POST /control/jpsngextra {"status", "errorcode", "draw"}; False for other endpoints."""
    if name != "jpsngextra" or method != "POST":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        state.answer = {key: request[key] for key in ("status", "errorcode") if key in request}
        state.draw = request.get("draw")
    handler.reply_json(200, {"ok": True})
    return True
