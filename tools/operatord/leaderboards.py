"""The player's leaderboards at the test double, with the promotions
(--promotions or --showcase) and off otherwise.

Under "pokercapi" (the double's own address):

- POST /poker/leaderboard/myleaderboards answers {"status": "ok",
  "leaderboards": [...]} with two leaderboards running from a day ago to a
  week from now: "lbCashWeek" (cash points, the player 3rd of 40, an opt-in
  category) and "lbSngSprint" (sit-and-go points, unranked, 12 players);
- POST /poker/leaderboard/get {"leaderboardid"} answers that leaderboard's
  details: its unit, an "updated" stamp, the player's points and position
  and its ranked players; an unknown id answers {"status": "error"}.

With --leaderboards-showcase (or --showcase) the list also holds
"lbMttMarathon" (the player 12th of 90), and "lbSngSprint" names the
category "lbSngSprintOptIn", which the promotions offer for opting in: the
promotions view's list then shows its three rows best first, the sprint's
with an opt-in button.
"""

import json

import double_clock

DAY = 24 * 3600
LIST_PATH = "/poker/leaderboard/myleaderboards"
DETAILS_PATH = "/poker/leaderboard/get"

LEADERBOARDS = (
    {"id": "lbCashWeek", "name": "Cash week", "unit": "points", "points": 1250, "position": 3, "size": 40,
     "optInCategory": "lbCashWeekOptIn",
     "players": [("Maverick", "MV", 4100), ("Lucky7", "L7", 2980), ("u1", "U1", 1250), ("RiverRat", "RR", 990)]},
    {"id": "lbSngSprint", "name": "Sit & go sprint", "unit": "points", "points": 0, "size": 12,
     "players": [("Blinds", "BL", 640), ("Shove", "SH", 515)]},
)
SPRINT_OPT_IN = "lbSngSprintOptIn"
SHOWCASE_LEADERBOARDS = (
    {"id": "lbMttMarathon", "name": "Tournament marathon", "unit": "points", "points": 310, "position": 12,
     "size": 90, "players": [("Grinder", "GR", 2210), ("", "NT", 1980), ("FinalTable", "FT", 1640)]},
)


def add_arguments(parser):
    parser.add_argument("--leaderboards-showcase", action="store_true",
                        help="with --promotions, a third leaderboard and an opt-in-able one (also with --showcase)")


def showcase(options):
    return bool(getattr(options, "leaderboards_showcase", False) or getattr(options, "showcase", False))


def boards(options):
    """The leaderboards the double serves with these options."""
    if not showcase(options):
        return LEADERBOARDS
    sprint = dict(LEADERBOARDS[1], optInCategory=SPRINT_OPT_IN)
    return (LEADERBOARDS[0], sprint) + SHOWCASE_LEADERBOARDS


def list_reply(now, served=LEADERBOARDS):
    """The player's list, as the client's leaderboards table reads it."""
    entries = []
    for board in served:
        entry = {key: board[key] for key in ("id", "name", "points", "size") if key in board}
        entry.update({"start": now - DAY, "end": now + 7 * DAY})
        if "position" in board:
            entry["position"] = board["position"]
        if "optInCategory" in board:
            entry["optInCategory"] = board["optInCategory"]
        entries.append(entry)
    return {"status": "ok", "leaderboards": entries}


def details_reply(leaderboard_id, now, served=LEADERBOARDS):
    """One leaderboard's details, or None for an unknown id."""
    for board in served:
        if board["id"] != leaderboard_id:
            continue
        players = [{"alias": alias, "initials": initials, "amount": amount}
                   for alias, initials, amount in board["players"]]
        reply = {"status": "ok", "points": board["points"],
                 "leaderboard": {"id": board["id"], "unit": board["unit"], "updated": now, "players": players}}
        if "position" in board:
            reply["position"] = board["position"]
        return reply
    return None


def serve(double, handler, method, path, body, enabled):
    """The two leaderboard endpoints; False for every other request."""
    if method != "POST" or path not in (LIST_PATH, DETAILS_PATH) or not enabled:
        return False
    now = int(double_clock.now())
    served = boards(getattr(double, "options", None))
    if path == LIST_PATH:
        handler.reply_json(200, list_reply(now, served))
        return True
    try:
        request = json.loads(body or b"{}")
    except ValueError:
        request = {}
    reply = details_reply(request.get("leaderboardid", "") if isinstance(request, dict) else "", now, served)
    handler.reply_json(200, reply if reply is not None else {"status": "error"})
    return True
