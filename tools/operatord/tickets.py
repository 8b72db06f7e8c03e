"""The operator double's ticket lists for the my-tickets view, on with
--tickets (or --showcase); without them sng_lobby.py's two tickets stay the
"gettourtickets" answer and "getcgtickets" gets an empty payLoad.

Hooked into operatord.py with one call each from its arguments, its start
(configure) and its control endpoints:

- "gettourtickets" answers TOURNAMENT_TICKETS: sng_lobby.py's two tickets
  and tickets for every category of the view: jackpot sit-and-go
  ("jackpot"), sit-and-go ("sng" with "regular" or "turbo") and tournaments
  ("mtt", "freeroll"), one of them expired, in the server's
  [id, name, expires, amount, {"tags", "trnids"}, status, created] rows;
- "getcgtickets" answers CASH_TICKETS: Hold'em tickets for the 20.00 and
  40.00 buy-ins of lobby_lists.py's games 101 and 102, an Omaha ticket for
  game 103 and a used one (which the view leaves out), in the server's
  [id, name, minStake, maxStake, expires, amount, flopsPlayed, flopsAllowed,
  {"game", "variant"}, status, created, n] rows;
- POST /control/tickets {"push": "tourticketupdate"} sends the
  "notify"/"tourticketupdate" push of PUSHED_TOURNAMENT_TICKETS from the
  notify component (a new ticket in every tournament category);
  {"push": "cgticketupdate"} the "notify"/"cgticketupdate" push of
  PUSHED_CASH_TICKETS;
- the cached tournament list (lobby_lists.py) starts with the tournaments
  the tournament tickets name (TICKET_TOURNAMENTS: the "mtt" tag and the
  tickets' buy-ins, open for registration), so their details list them;
- "getbonuses" answers the player's playthrough bonuses: the active one
  (eight steps, three of them done and 60 % of the fourth) and a pending one,
  in the server's [id, n, name, [[need, payout], ...], expires, completed,
  progress, status, n, n, n, n] rows; the configuration's "pokercapi" link
  names the double ("/" included, as the operator's does);
- POST /poker/bonus/cancel {"bonusid", "playerid", "tandutoken"} cancels the
  active bonus of a valid token: {"status": "ok"}, then the
  "notify"/"bonusupdate" push with it cancelled and the pending one active
  (and "getbonuses" answers so from then on); another id answers
  {"status": "error", "errorcode": "BONUS_NOT_FOUND"}. /control/fail gives a
  500 or a closed connection;
- POST /control/tickets {"hold": true} holds the cancel replies until
  {"release": true}; {"push": "bonusupdate"} pushes the current bonuses.
"""

import copy
import threading

import double_clock
import sng_lobby
import tournament_lists

NOTIFY_COMPONENT = "notify@poker.localhost"
FAR = 4102444800
CREATED = 1767000000


def tournament_ticket(ticket_id, name, amount, tags, status="active", expires=FAR, tournaments=()):
    return [ticket_id, name, expires, amount, {"tags": list(tags), "trnids": list(tournaments)}, status, CREATED]


def cash_ticket(ticket_id, name, stake, game, status="active", variant="trad", expires=FAR):
    return [ticket_id, name, stake, stake, expires, stake, 0, 20, {"game": game, "variant": variant}, status,
            CREATED, 0]


TOURNAMENT_TICKETS = copy.deepcopy(sng_lobby.TICKETS) + [
    tournament_ticket(7101, "Jackpot 1.00", 100, ["jackpot"]),
    tournament_ticket(7102, "Jackpot 5.00", 500, ["jackpot"]),
    tournament_ticket(7103, "Sit-and-go 5.00", 500, ["regular", "sng"]),
    tournament_ticket(7104, "Turbo 1.00", 100, ["sng", "turbo"]),
    tournament_ticket(7105, "Sunday 10.00", 1000, ["mtt"], tournaments=[9001]),
    tournament_ticket(7106, "Old freeroll", 0, ["freeroll"], status="expired", expires=1000),
]

CASH_TICKETS = [
    cash_ticket(9101, "Hold'em 20.00", 2000, "HoldEm"),
    cash_ticket(9102, "Hold'em 20.00", 2000, "HoldEm"),
    cash_ticket(9103, "Hold'em 40.00", 4000, "HoldEm"),
    cash_ticket(9104, "Omaha 20.00", 2000, "Omaha"),
    cash_ticket(9105, "Hold'em used", 2000, "HoldEm", status="used"),
]

PUSHED_TOURNAMENT_TICKETS = [
    tournament_ticket(7201, "Jackpot 2.00", 200, ["jackpot"]),
    tournament_ticket(7202, "Turbo 2.00", 200, ["sng", "turbo"]),
    tournament_ticket(7203, "Monday 5.00", 500, ["mtt"], tournaments=[9002]),
    tournament_ticket(7204, "Freeroll pass", 0, ["freeroll"]),
]

PUSHED_CASH_TICKETS = [cash_ticket(9106, "Omaha 20.00", 2000, "Omaha")]

# (trid, name, buy-in, hours to the start): beyond the generated list's ids.
TICKET_TOURNAMENTS = [(9001, "Sunday Special 10.00", 1000, 2), (9002, "Monday Deepstack 5.00", 500, 26)]


def tournaments(update_time):
    """The "trnupdate" records of the tournaments the tickets name."""
    records = []
    for trid, name, buy_in, hours in TICKET_TOURNAMENTS:
        record = tournament_lists.tournament_record(trid, update_time)
        start = update_time + hours * 3600
        record.update({"tname": name, "buyIn": buy_in, "fee": buy_in // 10, "tournamentTags": ["mtt"],
                       "tournamentStatus": "REGISTERING", "running": False, "time": start,
                       "registrationOpens": update_time - 3600, "registrationCloses": start + 3600,
                       "unregistrationCloses": start})
        records.append(record)
    return records

ACTIVE_BONUS_ID = 8101
PENDING_BONUS_ID = 8102
BONUS_DAYS_LEFT = 5


def bonus(bonus_id, name, steps, expires, completed, progress, status):
    return [bonus_id, 1, name, steps, expires, completed, progress, status, 0, 0, 0, 0]


def bonuses(now):
    """The active and the pending bonus, expiring days after `now`."""
    expires = int(now) + BONUS_DAYS_LEFT * 86400
    return [
        bonus(ACTIVE_BONUS_ID, "Welcome bonus 100.00", [[1000, 1250]] * 8, expires, 3, 3600, "active"),
        bonus(PENDING_BONUS_ID, "Reload bonus 50.00", [[2000, 1000]] * 5, expires, 0, 0, "pending"),
    ]


class BonusState:
    """The double's bonuses and its held cancel replies."""

    def __init__(self):
        self.released = threading.Event()
        self.released.set()


STATE = BonusState()


def add_arguments(parser):
    parser.add_argument("--tickets", action="store_true",
                        help="tickets of every category of the my-tickets view (also with --showcase)")


def enabled(options):
    return getattr(options, "tickets", False) or getattr(options, "showcase", False)


def configure(double):
    """Puts the lists into the double's answers when the tickets are on."""
    if not enabled(double.options):
        return
    with double.lock:
        double.payloads["gettourtickets"] = {"tourtickets": copy.deepcopy(TOURNAMENT_TICKETS)}
        double.payloads["getcgtickets"] = {"cgtickets": copy.deepcopy(CASH_TICKETS)}
        double.payloads["getbonuses"] = {"bonuses": bonuses(double_clock.now())}
        double.configuration["pokercapi"] = double.base_url() + "/"


def control(double, handler, method, name, body):
    """POST /control/tickets; False for other names."""
    if method != "POST" or name != "tickets":
        return False
    request = handler.json_body(body)
    if request.get("hold"):
        STATE.released.clear()
        handler.reply_json(200, {"status": "ok"})
        return True
    if request.get("release"):
        STATE.released.set()
        handler.reply_json(200, {"status": "ok"})
        return True
    push = request.get("push")
    if push == "bonusupdate":
        with double.lock:
            payload = copy.deepcopy(double.payloads.get("getbonuses", {"bonuses": []}))
    elif push == "tourticketupdate":
        payload = {"tourtickets": copy.deepcopy(PUSHED_TOURNAMENT_TICKETS)}
    elif push == "cgticketupdate":
        payload = {"cgtickets": copy.deepcopy(PUSHED_CASH_TICKETS)}
    else:
        handler.reply_json(400, {"status": "error", "errorcode": "UNKNOWN_PUSH"})
        return True
    double.send_to_client(NOTIFY_COMPONENT, {"tags": ["notify", push], "payLoad": payload})
    handler.reply_json(200, {"status": "ok"})
    return True


def serve(double, handler, method, path, body):
    """POST /poker/bonus/cancel; False for other paths."""
    if method != "POST" or path != "/poker/bonus/cancel" or not enabled(double.options):
        return False
    request = handler.json_body(body)
    STATE.released.wait(60)
    valid = request.get("tandutoken") and request.get("tandutoken") in double.tokens.values()
    with double.lock:
        listed = double.payloads.get("getbonuses", {}).get("bonuses", [])
        active = [entry for entry in listed if entry[0] == request.get("bonusid") and entry[7] == "active"]
        if not valid or not active:
            update = None
        else:
            for entry in listed:
                if entry[0] == request.get("bonusid"):
                    entry[7] = "cancelled"
                elif entry[7] == "pending":
                    entry[7] = "active"
            update = {"bonuses": copy.deepcopy(listed)}
    if update is None:
        handler.reply_json(200, {"status": "error", "errorcode": "BONUS_NOT_FOUND"})
        return True
    handler.reply_json(200, {"status": "ok"})
    double.send_to_client(NOTIFY_COMPONENT, {"tags": ["notify", "bonusupdate"], "payLoad": update})
    return True
