"""The token wheel as the double's promotion-game component plays it.

A spin opens a round on a tier and spends one of its tokens. Its "result"
lists the sectors the wheel lands on, 1-based: every position but the last
levels the wheel up one tier, and the last one's sector is the prize of the
tier it lands on. Two sectors of each tier win nothing: their text says so
on the wheel, and a spin that lands there carries an empty "availablePrize".
The results come from the script a control request sets, in order; [3] when
it is empty. The login
reply carries the tiers' tokens, the "prizeTable" (six sector prizes by tier)
and "refresh" (per tier the unfinished round, with the restore state the
client last set, else 0); "finishGame" ends the tier's round. A play on a
tier whose round is unfinished answers that round again without a token.

Control (inside POST /control/promo-games): {"tridora21": {"results":
[[...], ...], "rounds": {tier: round}}} queues results and puts unfinished
rounds in place, as a client that stopped mid-round leaves them.
"""

import copy

TOKENS = [2, 1, 0]
NO_WIN = "No win"
PRIZES = [
    ["5 EUR", NO_WIN, "10 EUR", "2 EUR", NO_WIN, "Ticket\n25 EUR"],
    ["10 EUR", NO_WIN, "20 EUR", "5 EUR", NO_WIN, "Ticket\n50 EUR"],
    ["25 EUR", NO_WIN, "50 EUR", "10 EUR", NO_WIN, "Ticket\n100 EUR"],
]


class Tridora21State:
    def __init__(self):
        self.results = []
        # tier -> the round's play reply, with its "restoreState".
        self.rounds = {}


def login_payload(game, wheel):
    tiers = len(game["tokensAvailable"])
    refresh = [copy.deepcopy(wheel.rounds[tier]) if tier in wheel.rounds else 0 for tier in range(tiers)]
    return {"tokensAvailable": list(game["tokensAvailable"]),
            "prizeTable": [list(PRIZES[tier % len(PRIZES)]) for tier in range(tiers)], "refresh": refresh}


def play(game, wheel, tier, restore_state):
    """The status and the payLoad members of one spin."""
    tokens = game["tokensAvailable"]
    if not 0 <= tier < len(tokens):
        return "error", {}
    if tier in wheel.rounds:
        round_ = {key: value for key, value in wheel.rounds[tier].items() if key != "restoreState"}
        return "ok", dict(round_, tokensAvailable=list(tokens))
    if tokens[tier] <= 0:
        return "error", {}
    tokens[tier] -= 1
    result = list(wheel.results.pop(0)) if wheel.results else [3]
    landing_tier = min(tier + len(result) - 1, len(tokens) - 1)
    sector = result[-1] if result and isinstance(result[-1], int) else 0
    prizes = PRIZES[landing_tier % len(PRIZES)]
    prize = prizes[sector - 1] if 1 <= sector <= len(prizes) else NO_WIN
    spin = {"tier": tier, "result": result, "reachedPosition": len(result),
            "availablePrize": "" if prize == NO_WIN else prize, "ended": True,
            "tokensAvailable": list(tokens)}
    wheel.rounds[tier] = dict(spin, restoreState=restore_state or "spin0")
    return "ok", spin


def set_restore_state(wheel, tier, text):
    if tier in wheel.rounds:
        wheel.rounds[tier]["restoreState"] = text


def finish(wheel, tier):
    wheel.rounds.pop(tier, None)


def control(wheel, request):
    wheel.results.extend(copy.deepcopy(request.get("results") or []))
    for tier, round_ in (request.get("rounds") or {}).items():
        wheel.rounds[int(tier)] = copy.deepcopy(round_)
