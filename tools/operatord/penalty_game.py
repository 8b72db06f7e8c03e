"""The penalty shoot-out as the double's promotion-game component plays it.

A round opens on a tier with its first shot, which spends one of the tier's
tokens, and climbs the tier's prize ladder one level per goal; a miss, or a
goal at the top, ends it. The outcome of each shot comes from the script a
control request sets ("win" or "miss", in order; a goal when it is empty):
the client never decides one. The login reply carries the tiers' tokens, the
"prizeTable" ([{"prizes": [[position, text], ...]}] by tier) and "refresh"
(per tier the unfinished round, with the restore state the client last set
or the play it sent, else 0); "finishGame" ends the tier's round.

Control (inside POST /control/promo-games): {"penalty": {"shots": [...],
"rounds": {tier: round}}} queues outcomes and puts unfinished rounds in
place, as a client that stopped mid-round leaves them.
"""

import copy

PRIZES = [
    ["5 EUR", "10 EUR", "25 EUR", "Ticket\n100 EUR"],
    ["10 EUR", "50 EUR", "250 EUR"],
    ["1 EUR", "2 EUR"],
]


class PenaltyState:
    def __init__(self):
        self.shots = []
        # tier -> the round's last reply, with its "restoreState".
        self.rounds = {}


def login_payload(game, penalty):
    tiers = len(game["tokensAvailable"])
    prize_table = [{"prizes": [[level + 1, text] for level, text in enumerate(PRIZES[tier % len(PRIZES)])]}
                   for tier in range(tiers)]
    refresh = [copy.deepcopy(penalty.rounds[tier]) if tier in penalty.rounds else 0 for tier in range(tiers)]
    return {"tokensAvailable": list(game["tokensAvailable"]), "prizeTable": prize_table, "refresh": refresh}


def play(game, penalty, tier, target, restore_state):
    """The status and the payLoad members of one shot."""
    tokens = game["tokensAvailable"]
    if not 0 <= tier < len(tokens):
        return "error", {}
    prizes = PRIZES[tier % len(PRIZES)]
    round_ = penalty.rounds.get(tier)
    if round_ is None or round_.get("ended"):
        if tokens[tier] <= 0:
            return "error", {}
        tokens[tier] -= 1
        position = 0
    else:
        position = round_.get("reachedPosition", 0)
    outcome = penalty.shots.pop(0) if penalty.shots else "win"
    if outcome == "win":
        position += 1
    shot = {"tier": tier, "target": target, "result": "win" if outcome == "win" else "miss",
            "newPosition": position if outcome == "win" else 0, "reachedPosition": position,
            "availablePrize": prizes[position - 1] if position > 0 else "",
            "ended": outcome != "win" or position >= len(prizes), "tokensAvailable": list(tokens)}
    penalty.rounds[tier] = dict(shot, restoreState=restore_state or "play")
    return "ok", shot


def set_restore_state(penalty, tier, text):
    if tier in penalty.rounds:
        penalty.rounds[tier]["restoreState"] = text


def finish(penalty, tier):
    penalty.rounds.pop(tier, None)


def control(penalty, request):
    penalty.shots.extend(request.get("shots") or [])
    for tier, round_ in (request.get("rounds") or {}).items():
        penalty.rounds[int(tier)] = copy.deepcopy(round_)
