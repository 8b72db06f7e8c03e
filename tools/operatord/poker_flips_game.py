"""Poker flips (and lumora flips) as the double's promotion-game component
plays them.

A run opens on a tier with its first hand, which spends one of the tier's
tokens, and climbs the tier's prize ladder one position per won hand; a
lost hand, or a win at the top, ends it; a tie keeps the position. The
outcome of each hand comes from the script a control request sets ("win",
"lose" or "tie", in order; a win when it is empty): the client never
decides one. Each outcome is a fixed hand, whole (hole cards, board,
strengths and equities per street, winning cards sent in mixed case), as
the server sends it. The login reply carries the tiers' tokens, the
"prizeTable" ([{"maxPosition", "prizes": [[position, text, {"payouttype",
"templatename"}], ...]}] by tier), both sides' avatars and names and
"refresh" (per tier the unfinished round with the restore state the client
last set, else 0). "cashout" ends the run with its prize (no "finishGame"
follows it); "finishGame" ends it too.

Control (inside POST /control/promo-games): {"pokerflips": {"hands": [...],
"rounds": {tier: round}}} queues outcomes and puts unfinished rounds in
place; both game ids share the script, each keeps its own rounds.
"""

import copy

PRIZES = [
    ["5 EUR", "10 EUR", "Ticket\n50 EUR"],
    ["10 EUR", "100 EUR"],
    ["1 EUR", "2 EUR"],
]
# The tokens the jackpot promotions' pushes show on the mini-games page.
TOKENS = [3, 2, 0]
PLAYER_AVATARS = [3, 4, 5]
HOUSE_AVATARS = [7, 8, 9]

# Ann's ace-king: a straight on the river against the house's sevens, the
# house's trips, or the same ace-high as the house.
HANDS = {
    "win": {"playerCards": ["Ah", "Kd"], "houseCards": ["7c", "7s"], "tableCards": ["2h", "9d", "Tc", "Jh", "Qs"],
            "playerStrengths": ["Ace high", "Ace high", "Straight draw", "Straight"],
            "houseStrengths": ["Pair of sevens", "Pair of sevens", "Pair of sevens", "Pair of sevens"],
            "playerEquities": [0.47, 0.3, 0.5, 1], "houseEquities": [0.53, 0.7, 0.5, 0],
            "winningCards": {"player": ["Ah", "KD", "qs", "jh", "TC"], "house": []}},
    "lose": {"playerCards": ["Ah", "Kd"], "houseCards": ["7c", "7s"], "tableCards": ["2h", "9d", "7h", "3c", "4s"],
             "playerStrengths": ["Ace high", "Ace high", "Ace high", "Ace high"],
             "houseStrengths": ["Pair of sevens", "Three sevens", "Three sevens", "Three sevens"],
             "playerEquities": [0.47, 0.04, 0, 0], "houseEquities": [0.53, 0.96, 1, 1],
             "winningCards": {"player": [], "house": ["7C", "7s", "7H"]}},
    "tie": {"playerCards": ["Ah", "Kd"], "houseCards": ["Ac", "Ks"], "tableCards": ["2h", "9d", "Tc", "Jh", "3s"],
            "playerStrengths": ["Ace high", "Ace high", "Ace high", "Ace high"],
            "houseStrengths": ["Ace high", "Ace high", "Ace high", "Ace high"],
            "playerEquities": [0.5, 0.5, 0.5, 0.5], "houseEquities": [0.5, 0.5, 0.5, 0.5],
            "winningCards": {"player": ["Ah", "Kd", "Jh", "Tc", "9d"], "house": ["Ac", "Ks", "Jh", "Tc", "9d"]}},
}


class PokerFlipsState:
    def __init__(self):
        self.hands = []
        # game id -> tier -> the round's last reply, with its "restoreState".
        self.rounds = {}


def _prizes(tier):
    return PRIZES[tier % len(PRIZES)]


def login_payload(game_id, game, flips):
    tiers = len(game["tokensAvailable"])
    rounds = flips.rounds.get(game_id, {})
    prize_table = [{"maxPosition": len(_prizes(tier)),
                    "prizes": [[level + 1, text, {"payouttype": "cash", "templatename": "flips%d" % (level + 1)}]
                               for level, text in enumerate(_prizes(tier))]} for tier in range(tiers)]
    refresh = [copy.deepcopy(rounds[tier]) if tier in rounds else 0 for tier in range(tiers)]
    return {"tokensAvailable": list(game["tokensAvailable"]), "prizeTable": prize_table,
            "playerAvatar": PLAYER_AVATARS[:tiers], "playerScreenname": "demo",
            "houseAvatar": HOUSE_AVATARS[:tiers], "houseScreenname": "The House", "refresh": refresh}


def play(game_id, game, flips, tier, restore_state):
    """The status and the payLoad members of one hand."""
    tokens = game["tokensAvailable"]
    if not 0 <= tier < len(tokens):
        return "error", {}
    prizes = _prizes(tier)
    rounds = flips.rounds.setdefault(game_id, {})
    round_ = rounds.get(tier)
    if round_ is None or round_.get("ended"):
        if tokens[tier] <= 0:
            return "error", {}
        tokens[tier] -= 1
        position = 0
    else:
        position = round_.get("reachedPosition", 0)
    outcome = flips.hands.pop(0) if flips.hands else "win"
    outcome = outcome if outcome in HANDS else "lose"
    if outcome == "win":
        position += 1
    elif outcome == "lose":
        position = 0
    top = position >= len(prizes)
    ended = outcome == "lose" or top
    actions = [] if ended else (["play", "cashout"] if position > 0 else ["play"])
    hand = dict(copy.deepcopy(HANDS[outcome]), tier=tier, result=outcome, reachedPosition=position,
                action=actions, ended=ended, tokensAvailable=list(tokens))
    if position > 0:
        hand["availablePrize"] = prizes[position - 1]
    rounds[tier] = dict(hand, restoreState=restore_state or "preflop")
    return "ok", hand


def cashout(game_id, flips, tier):
    """The prize of the run, which ends on it."""
    round_ = flips.rounds.get(game_id, {}).pop(tier, None)
    if not round_ or round_.get("reachedPosition", 0) <= 0:
        return "error", {}
    position = round_["reachedPosition"]
    return "ok", {"tier": tier, "reachedPosition": position, "prize": _prizes(tier)[position - 1]}


def set_restore_state(game_id, flips, tier, text):
    round_ = flips.rounds.get(game_id, {}).get(tier)
    if round_ is not None and isinstance(text, str) and text:
        round_["restoreState"] = text


def finish(game_id, flips, tier):
    flips.rounds.get(game_id, {}).pop(tier, None)


def control(flips, request):
    flips.hands.extend(request.get("hands") or [])
    for tier, round_ in (request.get("rounds") or {}).items():
        flips.rounds.setdefault(round_.get("gameId", "pokerflips"), {})[int(tier)] = copy.deepcopy(round_)
