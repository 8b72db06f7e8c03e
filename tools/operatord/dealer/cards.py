"""Cards as the table protocol writes them: rank then suit, lower case ("ah", "td")."""

RANKS = "23456789tjqka"
SUITS = "shdc"
DECK = [rank + suit for rank in RANKS for suit in SUITS]


def rank_of(card):
    """2 for a deuce up to 14 for an ace."""
    return RANKS.index(card[0]) + 2


def suit_of(card):
    return card[1]


def joined(cards):
    """The protocol's text of several cards: the codes side by side."""
    return "".join(cards)


def split(text):
    return [text[i:i + 2] for i in range(0, len(text), 2)]


def shuffled(rng):
    deck = list(DECK)
    rng.shuffle(deck)
    return deck
