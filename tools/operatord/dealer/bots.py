"""The bots' play: a hand-strength estimate against the pot odds, with some randomness.

Before the flop the strength is a score of the hole cards; from the flop on it
is the share of a few hundred random run-outs the bot's hand wins against as
many random hands as opponents are left. Every draw comes from the table's
own random generator, so a seeded session plays the same way again.
"""

from dealer import cards as deck
from dealer import ranking

SAMPLES = 120
# Omaha hands take many more fives to rank.
OMAHA_SAMPLES = 40


def preflop_strength(hole, variant):
    """0..1: pairs, high cards, suited and connected cards score."""
    ranks = sorted((deck.rank_of(c) for c in hole), reverse=True)
    suits = [deck.suit_of(c) for c in hole]
    if variant == 1:
        pairs = len(ranks) - len(set(ranks))
        suited = len(suits) - len(set(suits))
        spread = ranks[0] - ranks[-1]
        score = sum(ranks) / 56.0 * 0.5 + pairs * 0.12 + suited * 0.05 + (0.1 if spread <= 4 else 0)
        return min(1.0, score)
    high, low = ranks
    score = (high + low) / 28.0 * 0.6
    if high == low:
        score = 0.5 + high / 14.0 * 0.5
    if suits[0] == suits[1]:
        score += 0.06
    if 0 < high - low <= 2:
        score += 0.04
    return min(1.0, score)


def equity(rng, hole, board, opponents, variant, dead=()):
    """The share of random run-outs the hole cards win (ties count half)."""
    known = set(hole) | set(board) | set(dead)
    rest = [c for c in deck.DECK if c not in known]
    hole_count = len(hole)
    wins = 0.0
    for _ in range(SAMPLES if variant == 0 else OMAHA_SAMPLES):
        drawn = rng.sample(rest, (5 - len(board)) + opponents * hole_count)
        full_board = list(board) + drawn[:5 - len(board)]
        mine = ranking.best(variant, hole, full_board)[0]
        best_other = None
        for index in range(opponents):
            start = 5 - len(board) + index * hole_count
            other = ranking.best(variant, drawn[start:start + hole_count], full_board)[0]
            best_other = other if best_other is None or other > best_other else best_other
        if best_other is None or mine > best_other:
            wins += 1
        elif mine == best_other:
            wins += 0.5
    return wins / (SAMPLES if variant == 0 else OMAHA_SAMPLES)


def decide(rng, hole, board, opponents, variant, options, pot, big_blind):
    """("fold" | "check" | "call" | "bet", amount added) from the seat's options."""
    if board:
        strength = equity(rng, hole, board, max(1, opponents), variant)
    else:
        strength = preflop_strength(hole, variant) ** max(1.0, opponents * 0.45)
    strength = max(0.0, min(1.0, strength + rng.uniform(-0.08, 0.08)))
    call = options["call"]
    raise_range = options["raise"]
    # What a fair share of the pot would be against this many opponents.
    fair = 1.0 / (opponents + 1)
    if raise_range and (strength > fair + 0.3 or (strength > fair + 0.12 and rng.random() < 0.35)
                        or rng.random() < 0.04):
        minimum, maximum = raise_range
        target = minimum + int((pot * rng.choice((0.5, 0.66, 0.75, 1.0))) // big_blind) * big_blind
        if strength > 0.85 and rng.random() < 0.25:
            target = maximum
        return "bet", max(minimum, min(maximum, target))
    if call is None:
        return "check", 0
    pot_odds = call / float(pot + call)
    if strength >= pot_odds or (call <= big_blind and strength > fair * 0.8) or rng.random() < 0.03:
        return "call", call
    return "fold", 0
