"""The figures the double holds for the player, for tests that compare them
with what the client shows.

GET /control/figures (with "trid" N for a tournament's) answers
{"balance": the cash balance in cents the next "notify"/"balance" push
carries, "bonusPoints": the bonus shop's points, "tickets": the active tickets
of the served lists by kind ("cash"; the tournament tickets by their tags:
"jackpot", "sng", of those "regular" and "turbo", and "tournaments", the
"mtt" and "freeroll" ones), "tournament": {"buyIn",
"prizePool", "bountyPrizes"} of tournament N as the client holds it (its cached list's
record with the details the tournament lobby's subscription pushes over it),
or null when the list has no tournament N}.
"""

import json

import bonus_shop
import lobby_lists
import mtt_lobby


def listed_tournament(double, trid):
    """The cached list's record of the tournament, or None."""
    state = lobby_lists.state_of(double)
    with state.lock:
        data = state.tournaments
    if not data:
        return None
    for update in json.loads(data)["updates"]:
        if update["payLoad"].get("trid") == trid:
            return dict(update["payLoad"])
    return None


def ticket_counts(double):
    with double.lock:
        cash = list(double.payloads.get("getcgtickets", {}).get("cgtickets", []))
        tournament = list(double.payloads.get("gettourtickets", {}).get("tourtickets", []))
    active_tags = [set(t[4].get("tags", [])) for t in tournament if t[5] == "active"]
    counted = lambda *tags: sum(1 for tagged in active_tags if tagged & set(tags))
    return {"cash": sum(1 for t in cash if t[9] == "active"), "jackpot": counted("jackpot"), "sng": counted("sng"),
            "regular": counted("regular"), "turbo": counted("turbo"), "tournaments": counted("mtt", "freeroll")}


def tournament_figures(double, trid):
    record = listed_tournament(double, trid)
    if record is None:
        return None
    if mtt_lobby.enabled(double):
        record.update(mtt_lobby.details(double, trid))
    return {"buyIn": record.get("buyIn", 0), "prizePool": record.get("prizePool", 0),
            "bountyPrizes": record.get("totalBountyPrizes", 0)}


def control(double, handler, method, name, query):
    """GET /control/figures; False for other endpoints."""
    if method != "GET" or name != "figures":
        return False
    points = bonus_shop.state_of(double)
    with points.lock:
        bonus_points = points.points
    figures = {"balance": lobby_lists.balance_of(double)["eur"], "bonusPoints": bonus_points,
               "tickets": ticket_counts(double)}
    if "trid" in query:
        figures["tournament"] = tournament_figures(double, int(query["trid"]))
    handler.reply_json(200, figures)
    return True
