"""The dealer's own hand ranking.

A hand's value is a tuple that compares as the hands do: the category first
(0 high card up to 8 straight flush), then the ranks that break ties, in
order. best_holdem takes the best five of any cards (Hold'em: two hole cards
and the board, any mix); best_omaha takes exactly two of the hole cards and
three of the board. Each returns (value, five cards). Fewer than five cards
(a hand before the flop) are ranked by their pairs and high cards only.
"""

import itertools

from dealer import cards as deck

HIGH_CARD, PAIR, TWO_PAIR, TRIPS, STRAIGHT, FLUSH, FULL_HOUSE, QUADS, STRAIGHT_FLUSH = range(9)

RANK_VALUES = {rank: index + 2 for index, rank in enumerate(deck.RANKS)}
RANK_NAMES = {2: "deuce", 3: "three", 4: "four", 5: "five", 6: "six", 7: "seven", 8: "eight", 9: "nine",
              10: "ten", 11: "jack", 12: "queen", 13: "king", 14: "ace"}
PLURALS = {6: "sixes"}


def _straight_high(ranks):
    """The top rank of the highest straight among the distinct ranks, or 0 (the wheel counts the ace low)."""
    present = set(ranks)
    if 14 in present:
        present.add(1)
    for high in range(14, 4, -1):
        if all(r in present for r in range(high - 4, high + 1)):
            return high
    return 0


def _cards_of_ranks(cards, wanted):
    """One card of each wanted rank, in the order asked (ace low as 1 takes the ace)."""
    chosen = []
    for rank in wanted:
        rank = 14 if rank == 1 else rank
        chosen.append(next(c for c in cards if deck.rank_of(c) == rank and c not in chosen))
    return chosen


def _take(cards, rank, count, taken):
    picked = [c for c in cards if deck.rank_of(c) == rank and c not in taken][:count]
    taken.extend(picked)
    return picked


def evaluate(cards):
    """(value, best five cards) of the best hand that any five of the cards make."""
    cards = sorted(cards, key=deck.rank_of, reverse=True)
    by_suit = {}
    for card in cards:
        by_suit.setdefault(deck.suit_of(card), []).append(card)
    flush = next((suited for suited in by_suit.values() if len(suited) >= 5), None)
    if flush:
        high = _straight_high([deck.rank_of(c) for c in flush])
        if high:
            run = list(range(high, high - 5, -1))
            return (STRAIGHT_FLUSH, high), _cards_of_ranks(flush, run)
    counts = {}
    for card in cards:
        counts[deck.rank_of(card)] = counts.get(deck.rank_of(card), 0) + 1
    groups = sorted(counts.items(), key=lambda item: (item[1], item[0]), reverse=True)
    quads = [r for r, n in groups if n == 4]
    trips = [r for r, n in groups if n == 3]
    pairs = [r for r, n in groups if n == 2]
    taken = []
    if quads:
        _take(cards, quads[0], 4, taken)
        kickers = _kickers(cards, taken, 1)
        return (QUADS, quads[0]) + tuple(deck.rank_of(c) for c in kickers), taken + kickers
    if trips and (len(trips) > 1 or pairs):
        second = max(trips[1:] + pairs)
        _take(cards, trips[0], 3, taken)
        _take(cards, second, 2, taken)
        return (FULL_HOUSE, trips[0], second), taken
    if flush:
        five = flush[:5]
        return (FLUSH,) + tuple(deck.rank_of(c) for c in five), five
    high = _straight_high(list(counts))
    if high:
        return (STRAIGHT, high), _cards_of_ranks(cards, list(range(high, high - 5, -1)))
    if trips:
        _take(cards, trips[0], 3, taken)
        kickers = _kickers(cards, taken, 2)
        return (TRIPS, trips[0]) + tuple(deck.rank_of(c) for c in kickers), taken + kickers
    if len(pairs) >= 2:
        _take(cards, pairs[0], 2, taken)
        _take(cards, pairs[1], 2, taken)
        kickers = _kickers(cards, taken, 1)
        return (TWO_PAIR, pairs[0], pairs[1]) + tuple(deck.rank_of(c) for c in kickers), taken + kickers
    if pairs:
        _take(cards, pairs[0], 2, taken)
        kickers = _kickers(cards, taken, 3)
        return (PAIR, pairs[0]) + tuple(deck.rank_of(c) for c in kickers), taken + kickers
    five = cards[:5]
    return (HIGH_CARD,) + tuple(deck.rank_of(c) for c in five), five


def _kickers(cards, taken, count):
    return [c for c in cards if c not in taken][:count]


def best_holdem(hole, board):
    return evaluate(list(hole) + list(board))


def value_of_five(five):
    """The value of exactly five cards, without the cards: the quick form for Omaha's many fives."""
    ranks = sorted((RANK_VALUES[c[0]] for c in five), reverse=True)
    flush = five[0][1] == five[1][1] == five[2][1] == five[3][1] == five[4][1]
    distinct = len(set(ranks))
    if distinct == 5:
        high = ranks[0] if ranks[0] - ranks[4] == 4 else (5 if ranks == [14, 5, 4, 3, 2] else 0)
        if high:
            return (STRAIGHT_FLUSH if flush else STRAIGHT, high)
        return ((FLUSH if flush else HIGH_CARD),) + tuple(ranks)
    counts = {}
    for rank in ranks:
        counts[rank] = counts.get(rank, 0) + 1
    groups = sorted(counts.items(), key=lambda item: (item[1], item[0]), reverse=True)
    shape = [n for _, n in groups]
    ordered = tuple(r for r, _ in groups)
    if shape[0] == 4:
        return (QUADS,) + ordered
    if shape[0] == 3:
        return ((FULL_HOUSE,) if shape[1] == 2 else (TRIPS,)) + ordered
    if shape[1] == 2:
        return (TWO_PAIR,) + ordered
    return (PAIR,) + ordered


def best_omaha(hole, board):
    """Exactly two hole cards and three of the board; before the flop the hole cards alone."""
    if len(board) < 3:
        return evaluate(list(hole))
    best = None
    best_five = None
    for two in itertools.combinations(hole, 2):
        for three in itertools.combinations(board, 3):
            five = two + three
            value = value_of_five(five)
            if best is None or value > best:
                best, best_five = value, five
    return evaluate(list(best_five))


def best(variant, hole, board):
    """variant 0 Hold'em, 1 Omaha (the table state's game variant)."""
    return best_omaha(hole, board) if variant == 1 else best_holdem(hole, board)


def _plural(rank):
    return PLURALS.get(rank, RANK_NAMES[rank] + "s")


def describe(value):
    """The hand's name as the table shows it ("Pair of queens")."""
    category = value[0]
    if category == STRAIGHT_FLUSH:
        return "Royal flush" if value[1] == 14 else "Straight flush, %s high" % RANK_NAMES[value[1]]
    if category == QUADS:
        return "Four of a kind, %s" % _plural(value[1])
    if category == FULL_HOUSE:
        return "Full house, %s full of %s" % (_plural(value[1]), _plural(value[2]))
    if category == FLUSH:
        return "Flush, %s high" % RANK_NAMES[value[1]]
    if category == STRAIGHT:
        return "Straight, %s high" % RANK_NAMES[value[1]]
    if category == TRIPS:
        return "Three of a kind, %s" % _plural(value[1])
    if category == TWO_PAIR:
        return "Two pair, %s and %s" % (_plural(value[1]), _plural(value[2]))
    if category == PAIR:
        return "Pair of %s" % _plural(value[1])
    return "High card, %s" % RANK_NAMES[value[1]] if len(value) > 1 else "High card"
