"""The operator double's bonus shop.

Off unless --bonus-shop (or --showcase) switches it on. Hooked into
operatord.py with one call each from its arguments, its command answers and
its control endpoints:

- "getbundles" at "bshopjid" answers {"bundles": BUNDLES} and then pushes
  the player's bonus points, a "notify"/"bonuspoints" {"balance"} from the
  notify component (1,500 points to start with);
- "buybundle" at "bshopjid" (buyins.py answers it "ok") takes the bundle's
  price from the points, when they cover it, and pushes the new balance;
- POST /control/bonuspoints {"balance"} sets the points and pushes them.

The bundles cover every page of the shop, one "bundleType" (the first
item's "itemtype") a page: "cgticket" (cash-game tickets, whose
"minstakelevel"/"maxstakelevel" are ranges of element 7 of the cash games
of lobby_lists.py), "jpsngticket" (jackpot sit-and-go tickets, tagged like
its "getjpsngs" queues), "sngticket", "mttticket", "cashvoucher" and
"playbonus". Values are cents, prices bonus points; one cash ticket costs
more than the starting points. Tags name the game variants "trad" and
"lumora" where a ticket is for one of them.
"""

import copy
import threading

BONUS_SHOP_COMPONENT = "bshop@poker.localhost"
NOTIFY_COMPONENT = "notify@poker.localhost"
START_POINTS = 1500


def bundle(bundle_id, price, item_type, value, name, **item):
    first = {"itemtype": item_type, "value": value, "expirytime": 604800}
    first.update(item)
    return {"bundleid": bundle_id, "price": price, "name": name, "items": [first]}


BUNDLES = [
    # Hold'em NL 0.25/0.50 and 0.50/1 (stake levels 1000 and 2000).
    bundle(501, 300, "cgticket", 200, "Cash ticket 2.00", reqturnover=25, minstakelevel=1000, maxstakelevel=2000,
           filters={"game": "HoldEm"}),
    # Hold'em NL 1/2 alone.
    bundle(502, 800, "cgticket", 500, "Cash ticket 5.00", reqturnover=50, minstakelevel=4000, maxstakelevel=4000),
    # Hold'em NL and Omaha PL at 0.50/1; above the starting points.
    bundle(503, 2500, "cgticket", 1000, "Cash ticket 10.00", reqturnover=80, minstakelevel=2000, maxstakelevel=2000),
    # No cash game has stake level 9000: the shop's cash-game check leaves it out.
    bundle(504, 400, "cgticket", 2000, "Cash ticket 20.00", reqturnover=90, minstakelevel=9000, maxstakelevel=9000),
    bundle(511, 150, "jpsngticket", 100, "Jackpot ticket 1.00", filters={"tags": ["jackpot", "trad"]}),
    bundle(512, 600, "jpsngticket", 500, "Jackpot ticket 5.00", filters={"tags": ["jackpot", "trad"]}),
    # No jackpot queue has a 2.00 buy-in: the shop's queue check leaves it out of the open queues.
    bundle(513, 350, "jpsngticket", 200, "Jackpot ticket 2.00", filters={"tags": ["jackpot", "lumora"]}),
    bundle(521, 250, "sngticket", 200, "Sit-and-go ticket 2.00", filters={"tags": ["sng", "trad"]}),
    bundle(531, 1000, "mttticket", 1100, "Sunday Major ticket"),
    bundle(541, 700, "cashvoucher", 500, "Cash voucher 5.00"),
    bundle(551, 900, "playbonus", 1000, "Play bonus 10.00"),
]


class State:
    def __init__(self, enabled):
        self.lock = threading.Lock()
        self.enabled = enabled
        self.points = START_POINTS


def add_arguments(parser):
    parser.add_argument("--bonus-shop", action="store_true",
                        help="the bonus shop answers its bundles and keeps the player's bonus points")


def state_of(double):
    with double.lock:
        if not hasattr(double, "bonus_shop"):
            options = double.options
            double.bonus_shop = State(getattr(options, "bonus_shop", False) or getattr(options, "showcase", False))
        return double.bonus_shop


def push_points(double, client):
    state = state_of(double)
    with state.lock:
        points = state.points
    double.send_to_client(NOTIFY_COMPONENT, {"tags": ["notify", "bonuspoints"], "payLoad": {"balance": points}},
                          client)


def answer_command(double, component, client, command):
    """Answers "getbundles"; False leaves the command to the double."""
    state = state_of(double)
    if not state.enabled or component != BONUS_SHOP_COMPONENT or command["action"] != "getbundles":
        return False
    double.components.send_body(component, client,
                                {"tags": ["getbundles", "ok"], "payLoad": {"bundles": copy.deepcopy(BUNDLES)}})
    push_points(double, client)
    return True


def on_command(double, component, client, command):
    """A bought bundle costs its price; the double still answers the command."""
    state = state_of(double)
    if not state.enabled or component != BONUS_SHOP_COMPONENT or command["action"] != "buybundle":
        return
    params = command.get("params") or {}
    price = next((b["price"] for b in BUNDLES if str(b["bundleid"]) == str(params.get("bundleid"))), None)
    with state.lock:
        if price is None or price > state.points:
            return
        state.points -= price
    push_points(double, client)


def control(double, handler, method, name, body):
    """POST /control/bonuspoints {"balance"}; False for other endpoints."""
    if name != "bonuspoints" or method != "POST":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        state.points = int(request.get("balance", state.points))
    push_points(double, "")
    handler.reply_json(200, {"ok": True})
    return True
