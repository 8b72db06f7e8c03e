"""The operator double's hand-history listing and details endpoints.

Served when the double runs with --hand-history, from the hands replays.py
keeps: the stored ones (hands 9001 and 31337 from the start) and every hand
the dealer deals, each with its id, table type, game, the hero's stacks, the
pot, the hero's cards, the time, a hand text and the serialized hand.

- POST "/poker/handhistory/gethands" {"playerid", "tandutoken", "stime",
  "tabletype"?, "locale", "hid"?} lists the hero's hands of
  [stime, stime + 86400) of that table type (0 cash, 1 tournament, 2
  sit-and-go, 3 jackpot sit-and-go; every type without one), newest first,
  in pages of PAGE_SIZE: "hid" is inclusive (the page starts at that hand),
  "nexthid" is the id of the next older hand and is absent on the last page,
  "refs" holds the buy-in label of every game of the page, and an empty day
  answers {"status": "ok", "hands": []}. Each hand is [hid, endstack, time,
  pot, 0, gameid, instance, cards, startstack], amounts in hundredths, the
  cards in the table protocol's lower case ("ahkd").
- POST "/poker/handhistory/gethanddetails" {"playerid", "tandutoken", "hid"
  (a number, or the typed text), "stime"?, "locale"} answers {"status": "ok",
  "hid", "stime", "startstack", "endstack", "totalpot", "instance", "hcards",
  "hh"} or {"status": "error", "errorcode": "HAND_NOT_FOUND"}.
- A token that is not the player's session token answers {"status":
  "error", "errorcode": "INVALID_TOKEN"}; no token is ever written anywhere.
- POST /control/hand-history {"repeatNextHid": true} makes every page carry
  the "nexthid" of the request itself (a server that never ends a listing);
  {"repeatNextHid": false} ends that.
"""

import copy
import json
import threading

import replays

HANDS_PATH = "/poker/handhistory/gethands"
DETAILS_PATH = "/poker/handhistory/gethanddetails"
PAGE_SIZE = 50
DAY_S = 86400

# What a player puts into the pot by each action, and gets back.
PAYING_ACTIONS = ("postsb", "postbb", "ante", "call", "raise", "bet")
TOURNAMENT_TYPES = {"MTT": 1, "SNG": 2, "JACKPOT": 3, "JPSNG": 3}


def add_arguments(parser):
    parser.add_argument("--hand-history", action="store_true",
                        help="serve the hand-history listing and details of the kept hands")


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.repeat_next_hid = False


def state_of(double):
    with double.lock:
        if not hasattr(double, "hand_history"):
            double.hand_history = State()
        return double.hand_history


def card_code(card):
    return card.lower()


def summary(hid, record):
    """The listing's view of one stored hand record."""
    hero = record.get("screenName", "")
    game = record.get("game", {})
    start = next((seat.get("stack", 0) for seat in record.get("seats", []) if seat.get("screenName") == hero), 0)
    paid = back = won = 0
    cards = ""
    for action in record.get("actions", []):
        if action.get("screenName") != hero:
            continue
        kind = action.get("action")
        if kind in PAYING_ACTIONS:
            paid += action.get("amount", 0)
        elif kind == "moneyback":
            back += action.get("amount", 0)
        elif kind == "win":
            won += action.get("amount", 0)
        elif kind == "cards":
            cards = "".join(card_code(c) for c in action.get("hidden", action.get("visible", [])))
    table_type = TOURNAMENT_TYPES.get(str(game.get("tournamentType", "")).upper(), 0) if game.get("tournamentId") else 0
    game_id = game.get("tournamentId") if table_type else game.get("gameId", 0)
    return {
        "hid": hid, "time": int(game.get("timestamp", 0)), "tableType": table_type, "gameId": int(game_id or 0),
        "instance": "t%d" % int(game.get("gameId", 0)), "startStack": start, "endStack": start - paid + back + won,
        "pot": game.get("pot", 0), "cards": cards, "label": buy_in_label(game, table_type),
    }


def buy_in_label(game, table_type):
    if table_type:
        return "%s %d" % (("Tournament", "Sit & Go", "Jackpot")[table_type - 1], int(game.get("tournamentId", 0)))
    return "%.2f/%.2f" % (game.get("sb", 0) / 100.0, game.get("bb", 0) / 100.0)


def hand_text(hid, record):
    """The hand as the players read it, one line per event."""
    game = record.get("game", {})
    lines = ["Hand #%d: %s (%s/%s)" % (hid, "Omaha" if game.get("game") == "omaha" else "Hold'em",
                                        game.get("sb", 0), game.get("bb", 0)),
             "Table '%s', seat %s is the button" % (game.get("name", ""), game.get("button", 0))]
    for seat in record.get("seats", []):
        lines.append("Seat %d: %s (%d)" % (seat.get("seat", 0), seat.get("screenName", ""), seat.get("stack", 0)))
    for action in record.get("actions", []):
        kind = action.get("action")
        name = action.get("screenName", "")
        if kind == "street":
            board = " ".join(action.get("cards", []))
            lines.append("*** %s ***%s" % (action.get("street", "").upper(), " [%s]" % board if board else ""))
        elif kind == "cards":
            shown = action.get("hidden") or action.get("visible")
            if shown:
                lines.append("Dealt to %s [%s]" % (name, " ".join(shown)))
        elif kind == "show":
            lines.append("%s: shows [%s]" % (name, " ".join(action.get("cards", []))))
        elif kind == "showdown":
            lines.append("*** SHOWDOWN ***")
        elif "amount" in action:
            lines.append("%s: %s %d" % (name, kind, action["amount"]))
        else:
            lines.append("%s: %s" % (name, kind))
    lines.append("*** SUMMARY *** Total pot %d" % game.get("pot", 0))
    return "\n".join(lines)


def kept_hands(double):
    state = replays.state_of(double)
    with state.lock:
        return {hid: copy.deepcopy(record) for hid, record in state.hands.items()}


def checked(double, request):
    player = request.get("playerid")
    return bool(player) and double.tokens.get(player) == request.get("tandutoken")


def number(value, default=0):
    try:
        return int(value)
    except (TypeError, ValueError):
        return default


def hands_reply(double, request):
    day = number(request.get("stime"))
    table_type = request.get("tabletype")
    rows = [summary(hid, record) for hid, record in kept_hands(double).items()]
    rows = [row for row in rows if day <= row["time"] < day + DAY_S
            and (table_type is None or row["tableType"] == number(table_type, -1))]
    rows.sort(key=lambda row: row["hid"], reverse=True)
    asked = number(request.get("hid"))
    if asked:
        rows = [row for row in rows if row["hid"] <= asked]
    page, rest = rows[:PAGE_SIZE], rows[PAGE_SIZE:]
    reply = {"status": "ok", "hands": [[row["hid"], row["endStack"], row["time"], row["pot"], 0, row["gameId"],
                                        row["instance"], row["cards"], row["startStack"]] for row in page]}
    if page:
        reply["refs"] = {str(row["gameId"]): row["label"] for row in page}
    state = state_of(double)
    with state.lock:
        repeat = state.repeat_next_hid
    if repeat and page:
        reply["nexthid"] = asked or page[-1]["hid"]
    elif rest:
        reply["nexthid"] = rest[0]["hid"]
    return reply


def details_reply(double, request):
    wanted = request.get("hid")
    hid = number(wanted, -1)
    record = kept_hands(double).get(hid)
    if record is None:
        return {"status": "error", "errorcode": "HAND_NOT_FOUND"}
    row = summary(hid, record)
    return {"status": "ok", "hid": hid, "stime": row["time"], "startstack": row["startStack"],
            "endstack": row["endStack"], "totalpot": row["pot"], "instance": row["instance"], "hcards": row["cards"],
            "hh": hand_text(hid, record)}


def serve(double, handler, method, path, body):
    """Answers the two endpoints with --hand-history; False for other paths."""
    if method != "POST" or path not in (HANDS_PATH, DETAILS_PATH) or not double.options.hand_history:
        return False
    request = handler.json_body(body)
    if not checked(double, request):
        handler.reply_json(200, {"status": "error", "errorcode": "INVALID_TOKEN"})
        return True
    handler.reply_json(200, hands_reply(double, request) if path == HANDS_PATH else details_reply(double, request))
    return True


def control(double, handler, method, name, body):
    """POST /control/hand-history; False for other names."""
    if method != "POST" or name != "hand-history":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        if "repeatNextHid" in request:
            state.repeat_next_hid = bool(request["repeatNextHid"])
    handler.reply_json(200, {"status": "ok"})
    return True
