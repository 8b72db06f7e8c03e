"""Rags to riches as the double's promotion-game component plays it.

A round opens on a tier with a play without a target ("restoreState":
"pick"), which spends one of the tier's tokens; each pick after it ("target"
the item, 0-2) wins or loses by the script a control request sets ("win" or
"lose", in order; without one the first level's pick wins and a later one
loses, so that a round shows a climb and a consolation prize): the client
never decides one. A
win climbs one level of the tier's ladder and the round ends at its top (the
main prize); a loss ends it with the prize of the level reached. "wins" names
the level's winning items: the pick on a win, the item after it on a loss.
The login reply carries the tiers' tokens, the "prizeTable" ([{"maxPosition":
n, "prizes": [[position, text], ...]}] by tier) and "refresh" (per tier the
unfinished round with the restore state the client last set, else 0);
"finishGame" ends the tier's round.

Control (inside POST /control/promo-games): {"ragstoriches": {"picks":
[...], "rounds": {tier: round}}} queues outcomes and puts unfinished rounds
in place, as a client that stopped mid-round leaves them.
"""

import copy

ITEMS = 3
PRIZES = [
    ["5 EUR", "10 EUR", "25 EUR", "100 EUR"],
    ["10 EUR", "50 EUR", "250 EUR"],
    ["1 EUR", "2 EUR"],
]


class RagsToRichesState:
    def __init__(self):
        self.picks = []
        # tier -> the round's last reply, with its "restoreState".
        self.rounds = {}


def _prizes(tier):
    return PRIZES[tier % len(PRIZES)]


def login_payload(game, rags):
    tiers = len(game["tokensAvailable"])
    prize_table = [{"maxPosition": len(_prizes(tier)),
                    "prizes": [[level + 1, text] for level, text in enumerate(_prizes(tier))]}
                   for tier in range(tiers)]
    refresh = [copy.deepcopy(rags.rounds[tier]) if tier in rags.rounds else 0 for tier in range(tiers)]
    return {"tokensAvailable": list(game["tokensAvailable"]), "prizeTable": prize_table, "refresh": refresh}


def play(game, rags, tier, target, restore_state):
    """The status and the payLoad members of one play."""
    tokens = game["tokensAvailable"]
    if not 0 <= tier < len(tokens):
        return "error", {}
    round_ = rags.rounds.get(tier)
    if target < 0:
        if round_ is not None and not round_.get("ended"):
            return "error", {}
        if tokens[tier] <= 0:
            return "error", {}
        tokens[tier] -= 1
        opened = {"tier": tier, "newPosition": 0, "reachedPosition": 0, "ended": False,
                  "tokensAvailable": list(tokens)}
        rags.rounds[tier] = dict(opened, restoreState="pick")
        return "ok", opened
    if round_ is None or round_.get("ended") or target >= ITEMS:
        return "error", {}
    prizes = _prizes(tier)
    position = round_.get("reachedPosition", 0)
    won = (rags.picks.pop(0) if rags.picks else ("win" if position == 0 else "lose")) == "win"
    if won:
        position += 1
    winner = target if won else (target + 1) % ITEMS
    pick = {"tier": tier, "target": target, "newPosition": position if won else 0, "reachedPosition": position,
            "availablePrize": prizes[position - 1] if position > 0 else "",
            "ended": not won or position >= len(prizes), "wins": [item == winner for item in range(ITEMS)],
            "tokensAvailable": list(tokens)}
    rags.rounds[tier] = dict(pick, restoreState=restore_state or "play")
    return "ok", pick


def set_restore_state(rags, tier, text):
    if tier in rags.rounds:
        rags.rounds[tier]["restoreState"] = text


def finish(rags, tier):
    rags.rounds.pop(tier, None)


def control(rags, request):
    rags.picks.extend(request.get("picks") or [])
    for tier, round_ in (request.get("rounds") or {}).items():
        rags.rounds[int(tier)] = copy.deepcopy(round_)
