"""The player's server notifications at the test double: the inbox of the
notify component and its "notify" flash pushes.

- "getnotis" {"amount"} answers the first "amount" records of the inbox as
  {"notis": [[tag, id, [subject, body, 0], read, {"ph": [...]}, time], ...]};
  "getnotiscount" answers {"notiscount", "unreadnotiscount"}; "acknotis"
  {"nid": [...]} marks those records read and answers {}.
- The inbox starts with the demo records below (two unread), so that demo
  mode's notifications button opens a filled inbox.
- POST /control/notifications {"notis": [...]} replaces the inbox (records
  as above).
- POST /control/notify {"kind", "payLoad"} pushes {"tags": ["notify", kind],
  "payLoad"} from the notify component to the client, as the server does.
- The served configuration's "serverNotificationsVariables" give the demo
  subjects their icons and the promotion subject a click action that opens
  the promotions.
- A session of the "demo" ticket (scripts/run) gets one "ticket" notify push
  with a flash popup after its first command: the data store asks for the
  counts again, and the lobby shows the flash banner.
"""
import copy
import threading

import double_clock

NOTIFY_COMPONENT = "notify@poker.localhost"
DEMO_FLASH_DELAY = 2.0


def _demo_inbox():
    now = int(double_clock.now())
    return [
        ["ticket", 103, [7, 7, 0], 0, {"ph": ["Sit & Go", "5.00 EUR"]}, now - 600],
        ["promo", 102, [9, 9, 0], 0, {"ph": ["Double points week"]}, now - 7200],
        ["system", 101, [1, 1, 0], 1, {"ph": ["Player One"]}, now - 86400],
    ]


def extend_configuration(configuration):
    configuration["serverNotificationsVariables"] = {
        "serverNotificationsIconsMapping": {
            "1": {"icon": "notify/info"}, "5": {"icon": "notify/info"},
            "7": {"icon": "notify/ticket"}, "9": {"icon": "notify/promo"},
        },
        # 110255 opens the promotions (on their first tab), 110206 the tournament lobby.
        "serverNotificationsClickActions_lobby": [
            {"subjectIds": [9], "postMsg": 110255},
            {"subjectIds": [5], "broadcastMsg": 110206},
        ],
        "serverNotificationsClickActions_table": [],
        "serverNotificationsFilterActive": False,
    }


class _State:
    def __init__(self):
        self.lock = threading.Lock()
        self.inbox = _demo_inbox()
        self.demo_pending = False


def _state(double):
    if not hasattr(double, "notifications_state"):
        double.notifications_state = _State()
    return double.notifications_state


def on_login(double, ticket):
    """A "demo" session is sent one flash notification after its first command."""
    if ticket == "demo":
        state = _state(double)
        with state.lock:
            state.demo_pending = True


def _demo_flash():
    return {"popup": {"type": "flash", "scope": ["lobby"]}, "msg": [7, 7],
            "clientFlashNotificationId": 1, "props": {"ph": ["Sit & Go", "5.00 EUR"]}}


def _push(double, kind, payload, client):
    double.components.send_body(NOTIFY_COMPONENT, client, {"tags": ["notify", kind], "payLoad": payload})


def answer_command(double, component, client, command):
    """Answers the notify component's inbox commands; False for any other."""
    state = _state(double)
    with state.lock:
        demo = state.demo_pending
        state.demo_pending = False
    if demo:
        double.loop.call_later(DEMO_FLASH_DELAY, _push, double, "ticket", _demo_flash(), client)
    action = command.get("action")
    if component != NOTIFY_COMPONENT or action not in ("getnotis", "getnotiscount", "acknotis"):
        return False
    params = command.get("params") if isinstance(command.get("params"), dict) else {}
    with state.lock:
        if action == "getnotis":
            amount = params.get("amount", 20)
            amount = amount if isinstance(amount, int) and amount > 0 else 20
            payload = {"notis": copy.deepcopy(state.inbox[:amount])}
        elif action == "getnotiscount":
            payload = {"notiscount": len(state.inbox),
                       "unreadnotiscount": sum(1 for record in state.inbox if record[3] == 0)}
        else:
            ids = params.get("nid") if isinstance(params.get("nid"), list) else []
            for record in state.inbox:
                if record[1] in ids:
                    record[3] = 1
            payload = {}
    double.components.send_body(component, client, {"tags": [action, "ok"], "payLoad": payload})
    return True


def control(double, handler, method, name, body):
    """POST /control/notifications, /control/notify; False for other endpoints."""
    if method != "POST" or name not in ("notifications", "notify"):
        return False
    request = handler.json_body(body)
    if name == "notifications":
        state = _state(double)
        with state.lock:
            state.inbox = copy.deepcopy(request.get("notis", []))
    else:
        to = double.client_jid
        double.loop.call_soon_threadsafe(_push, double, str(request.get("kind", "")), request.get("payLoad", {}), to)
    handler.reply_json(200, {"ok": True})
    return True
