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
- Exports (script 5): the first request of the export list finds four
  exports, unless /control/hh-exports set a list before it (table_services.py serves the list): 1 "processing", 2 "failed",
  3 "ready" with its file served with a Content-Length, 4 "ready" with its
  file streamed without one (the connection closes at its end). Each later
  list request moves queued exports (the player's requests) to processing
  and processing ones to ready, with a file. Every file is the same zip of
  hand texts, also served at EXPORT_ZIP_PATH for comparison.
"""

import copy
import io
import json
import re
import threading
import zipfile

import double_clock
import replays
import table_services

HANDS_PATH = "/poker/handhistory/gethands"
DETAILS_PATH = "/poker/handhistory/gethanddetails"
PAGE_SIZE = 50
DAY_S = 86400

# What a player puts into the pot by each action, and gets back.
PAYING_ACTIONS = ("postsb", "postbb", "ante", "call", "raise", "bet")
TOURNAMENT_TYPES = {"MTT": 1, "SNG": 2, "JACKPOT": 3, "JPSNG": 3}
EXPORTS_LIST_PATH = "/poker/handhistory/get_hh_exports"
EXPORT_ZIP_PATH = "/exports/hh-export.zip"
EXPORT_FILE = re.compile(r"^/exports/u1/hh-\d+\.zip$")
STREAMED_EXPORT_PATH = "/exports/u1/hh-4.zip"


def add_arguments(parser):
    parser.add_argument("--hand-history", action="store_true",
                        help="serve the hand-history listing and details of the kept hands")


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.repeat_next_hid = False
        self.exports_seeded = False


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


def export_zip():
    """The export file: a zip of one hand text, the same bytes on every run."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        entry = zipfile.ZipInfo("hands.txt", date_time=(2026, 3, 14, 12, 0, 0))
        text = "".join("Hand #%d: Hold'em No Limit (0.05/0.10)\nSeat 1: p42 (10.00)\n*** SUMMARY ***\n\n" % hand
                       for hand in range(1000, 1400))
        archive.writestr(entry, text.encode())
    return buffer.getvalue()


def seeded_exports(base):
    now = int(double_clock.now())
    day = now - now % DAY_S
    export = {"created": now - 3600, "periodstart": day - 7 * DAY_S, "periodend": day, "updated": now - 600}
    return [
        dict(export, id=4, gametype="mtt", status="ready", fileurl=base + "/exports/u1/hh-4.zip?sig=stream"),
        dict(export, id=3, gametype="cg", status="ready", fileurl=base + "/exports/u1/hh-3.zip?sig=abc"),
        dict(export, id=2, gametype="sng", status="failed", fileurl=""),
        dict(export, id=1, gametype="jpsng", status="processing", fileurl="", created=now - 1800),
    ]


def advance_exports(exports, base):
    """Each later list request moves the exports on: queued ones (the
    player's requests) to processing, processing ones to ready with a file."""
    for export in exports:
        if export.get("status") == "processing":
            export["status"] = "ready"
            export["fileurl"] = "%s/exports/u1/hh-%d.zip?sig=later" % (base, export["id"])
        elif export.get("status") == "queued":
            export["status"] = "processing"


def serve_exports(double, handler, method, path):
    """Script 5 with --hand-history: seeds the export list once and serves the
    export files; False for other paths, so table_services.py answers the list."""
    if not double.options.hand_history:
        return False
    state = state_of(double)
    if method == "POST" and path == EXPORTS_LIST_PATH:
        with state.lock:
            seed = not state.exports_seeded
            state.exports_seeded = True
        services = table_services.state_of(double)
        with services.lock:
            # A list set through /control/hh-exports first is kept.
            if seed and not services.exports:
                services.exports = seeded_exports(double.base_url())
                services.next_export_id = 5
            elif not seed:
                advance_exports(services.exports, double.base_url())
        return False
    if method != "GET" or (not EXPORT_FILE.match(path) and path != EXPORT_ZIP_PATH):
        return False
    data = export_zip()
    handler.send_response(200)
    handler.send_header("Content-Type", "application/zip")
    if path != STREAMED_EXPORT_PATH:
        handler.send_header("Content-Length", str(len(data)))
    else:
        handler.send_header("Connection", "close")
        handler.close_connection = True
    handler.end_headers()
    handler.wfile.write(data)
    return True
