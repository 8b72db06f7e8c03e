"""The all-in equity the table shows while the board runs out.

Every seat's share of the run-outs it wins, ties split evenly, in percent.
The remaining board is enumerated whenever that takes at most EXACT_RUN_OUTS
run-outs (from the flop on); before the flop SAMPLED_RUN_OUTS random
run-outs of the table's own generator stand for the 1.7 million boards, a
standard error under 1.6 points.
"""

import itertools

from dealer import cards as deck
from dealer import ranking

EXACT_RUN_OUTS = 1000
SAMPLED_RUN_OUTS = 1000


def _count(n, k):
    result = 1
    for i in range(k):
        result = result * (n - i) // (i + 1)
    return result


def run_outs(rest, missing, rng):
    """The boards' missing cards to weigh: every combination, or a sample when there are too many."""
    if _count(len(rest), missing) <= EXACT_RUN_OUTS:
        return itertools.combinations(rest, missing)
    return (rng.sample(rest, missing) for _ in range(SAMPLED_RUN_OUTS))


def equities(variant, holes, board, rng):
    """{seat: percent} for the hole cards {seat: cards} of the seats still in the hand."""
    known = set(board).union(*holes.values())
    rest = [c for c in deck.DECK if c not in known]
    shares = {seat: 0.0 for seat in holes}
    total = 0
    for drawn in run_outs(rest, 5 - len(board), rng):
        full = list(board) + list(drawn)
        values = {seat: ranking.best(variant, hole, full)[0] for seat, hole in holes.items()}
        top = max(values.values())
        winners = [seat for seat, value in values.items() if value == top]
        for seat in winners:
            shares[seat] += 1.0 / len(winners)
        total += 1
    return {seat: 100.0 * share / total for seat, share in shares.items()}
