"""The regulated markets at the test double: the jurisdiction of the login
reply, the reality-check endpoint of the jurisdiction service, the
"rctrigger" and "frtimelimit" pushes, and the balance answer.

- POST /control/jurisdiction {"jurisdiction": "NL"} (or --jurisdiction NL)
  sets the login replies' "jurisdiction" (and its copy in "tokendata") from
  the next login on; {"jurisdiction": null} restores the double's own ("fr").
- The served configuration's "pokercapi" is the double's own address, so the
  client's jurisdiction service POSTs its reality checks to
  /poker/token/getrcinfo; its "jurisdictionService" asks for a check before
  every buy-in of a Dutch player.
- --french-compliance-bar makes the double's own jurisdiction ("fr") one
  that requires the French compliance bar ("complianceBarRequiredJurisdiction",
  the band's "complianceBarHeightRatio" 0.06), and names the double's
  responsible-gaming page (GET /web/compliance-fr.html) as the bar's link
  "frComplianceInfo" (demo mode: TND_DEMO_DOUBLE_OPTIONS=--french-compliance-bar).
- POST /control/rcinfo {"status": 200, "reply": {...}} sets what that
  endpoint answers (by default a record with session, deposit and balance
  limits and the time played, "status": "ok").
- POST /control/rctrigger {"payLoad": {...}} and /control/frtimelimit
  {"payLoad": {...}} push those notifies from the notify component.
- "getbalance" is answered with a "balance" notify from the status
  component when a balance is set: POST /control/balance {"balance": {...}},
  or the demo ticket's session (scripts/run), which has one and gets it
  pushed after its first command.
"""
import copy
import threading

NOTIFY_COMPONENT = "notify@poker.localhost"
STATUS_COMPONENT = "status@poker.localhost"
REQUEST_PATH = "/poker/token/getrcinfo"
PAGE_PATH = "/web/compliance-fr.html"
BAR_JURISDICTION = "fr"
BAR_HEIGHT_RATIO = 0.06

_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Jouer responsable</title>
<style>
body { margin: 0; padding: 24px 40px; background: #DCE8F5; font: 16px sans-serif; color: #1C2A3A; }
h1 { margin: 0 0 16px; font-size: 32px; color: #1F4E8C; }
p { max-width: 640px; }
button { padding: 10px 24px; border: 0; background: #1F4E8C; color: #FFFFFF; font-size: 16px; }
</style></head><body>
<h1>Jouer responsable</h1>
<p>Jouer comporte des risques : endettement, isolement, d&eacute;pendance.</p>
<p>Pour &ecirc;tre aid&eacute;, appelez le 09 74 75 13 13 (appel non surtax&eacute;).</p>
<button id="close" onclick="if (typeof closeWebView === 'function') { closeWebView(); }">Fermer</button>
</body></html>
"""

DEMO_BALANCE = {"eur": 123450, "currency": "EUR", "currencyrate": 1, "odamount": 2500}


def default_rcinfo():
    return {
        "status": "ok",
        "limits": {
            "session": {"daily": {"limit": 7200, "remaining": 1800}, "weekly": {"limit": 36000, "remaining": 27000},
                        "monthly": {"limit": 144000, "remaining": 100800}},
            "deposit": {"daily": {"amount": 5000}, "weekly": {"amount": 20000}, "monthly": {"amount": 50000}},
            "balance": {"amount": 100000},
        },
        "rcinfo": {"duration": 2700},
    }


class _State:
    def __init__(self):
        self.lock = threading.Lock()
        self.jurisdiction = None
        self.rcinfo_status = 200
        self.rcinfo = default_rcinfo()
        self.balance = None
        self.demo_push_pending = False


def _state(double):
    if not hasattr(double, "compliance_state"):
        double.compliance_state = _State()
    return double.compliance_state


def add_arguments(parser):
    parser.add_argument("--jurisdiction", help="the login replies' jurisdiction code (the double's own: fr)")
    parser.add_argument("--french-compliance-bar", action="store_true",
                        help="the double's own jurisdiction requires the French compliance bar")


def configure(double):
    """The jurisdiction of the command line, until a control changes it."""
    if double.options.jurisdiction:
        _state(double).jurisdiction = double.options.jurisdiction


def extend_configuration(double, configuration, base):
    # The replay endpoint lives under the same link.
    configuration.setdefault("pokercapi", base)
    service = {"mandatoryRealityCheckBeforeBuyIn": ["NL"]}
    if double.options.french_compliance_bar:
        service["complianceBarRequiredJurisdiction"] = [BAR_JURISDICTION]
        service["complianceBarHeightRatio"] = BAR_HEIGHT_RATIO
        configuration["frComplianceInfo"] = {"url": base + PAGE_PATH, "title": "Jouer responsable"}
    configuration["jurisdictionService"] = service


def on_login(double, ticket):
    """The demo ticket's sessions have a balance to show."""
    if ticket == "demo":
        state = _state(double)
        with state.lock:
            state.balance = copy.deepcopy(DEMO_BALANCE)
            state.demo_push_pending = True


def on_command(double, client):
    """A demo session gets its balance pushed after its first command, as a server pushes it at login."""
    state = _state(double)
    with state.lock:
        pending, balance = state.demo_push_pending, copy.deepcopy(state.balance)
        state.demo_push_pending = False
    if pending and balance is not None:
        double.components.send_body(STATUS_COMPONENT, client, {"tags": ["notify", "balance"],
                                                               "payLoad": {"balance": balance}})


def extend_session(double, reply):
    state = _state(double)
    with state.lock:
        jurisdiction = state.jurisdiction
    if jurisdiction is None:
        return
    reply["jurisdiction"] = jurisdiction
    reply.setdefault("tokendata", {})["jurisdiction"] = jurisdiction


def serve(handler, double, method, path):
    """The reality-check endpoint and the bar's page; False for any other path."""
    if path == PAGE_PATH and method == "GET":
        handler.reply(200, _PAGE.encode(), "text/html; charset=utf-8")
        return True
    if path != REQUEST_PATH or method != "POST":
        return False
    state = _state(double)
    with state.lock:
        status, reply = state.rcinfo_status, copy.deepcopy(state.rcinfo)
    handler.reply_json(status, reply)
    return True


def answer_command(double, component, client, command):
    """Answers "getbalance" with the balance set; False otherwise."""
    if component != STATUS_COMPONENT or command.get("action") != "getbalance":
        return False
    state = _state(double)
    with state.lock:
        balance = copy.deepcopy(state.balance)
    if balance is None:
        return False
    double.components.send_body(STATUS_COMPONENT, client, {"tags": ["notify", "balance"],
                                                           "payLoad": {"balance": balance}})
    double.components.send_body(component, client, {"tags": ["getbalance", "ok"], "payLoad": {}})
    return True


def control(double, handler, method, name, body):
    """POST /control/jurisdiction, rcinfo, rctrigger, frtimelimit, balance; False for others."""
    if method != "POST" or name not in ("jurisdiction", "rcinfo", "rctrigger", "frtimelimit", "balance"):
        return False
    request = handler.json_body(body)
    state = _state(double)
    if name == "jurisdiction":
        with state.lock:
            state.jurisdiction = request.get("jurisdiction")
    elif name == "rcinfo":
        with state.lock:
            state.rcinfo_status = int(request.get("status", 200))
            state.rcinfo = request.get("reply", default_rcinfo())
    elif name == "balance":
        with state.lock:
            state.balance = request.get("balance")
    else:
        payload = {"tags": ["notify", name], "payLoad": request.get("payLoad", {})}
        double.loop.call_soon_threadsafe(double.components.send_body, NOTIFY_COMPONENT, double.client_jid, payload)
    handler.reply_json(200, {"ok": True})
    return True
