"""One hand's rules: blinds, the betting rounds, the streets, pots and side
pots, the rake and the showdown. No messages and no clock: table.py drives
it and messages.py reads it.

Amounts are in the table's units (hundredths at cash tables). An action's
amount is what the seat adds with it, as the client's commands carry it.
"""

from dealer import cards as deck
from dealer import ranking

FOLD, CHECK, CALL, BET, ALL_IN = range(5)
PREFLOP, FLOP, TURN, RIVER, SHOWDOWN = range(5)
BOARD_AFTER = {FLOP: 3, TURN: 4, RIVER: 5}


class Player:
    """A seat dealt into the hand."""

    def __init__(self, seat, stack):
        self.seat = seat
        self.stack = stack
        self.start_stack = stack
        self.hole = []
        self.bet = 0
        self.committed = 0
        self.folded = False
        self.acted = False

    @property
    def all_in(self):
        return self.stack == 0 and not self.folded

    @property
    def can_act(self):
        return not self.folded and self.stack > 0


class Pot:
    def __init__(self, eligible):
        self.eligible = eligible
        self.contributions = {}
        self.rake = 0

    @property
    def amount(self):
        return sum(self.contributions.values())


class Rules:
    """What a table fixes for its hands."""

    def __init__(self, seats, small_blind, big_blind, variant=0, pot_limit=False, rake_percent=0, rake_cap=0,
                 ante=0):
        self.seats = seats
        self.small_blind = small_blind
        self.big_blind = big_blind
        self.variant = variant
        self.pot_limit = pot_limit
        self.rake_percent = rake_percent
        self.rake_cap = rake_cap
        self.ante = ante

    @property
    def hole_cards(self):
        return 4 if self.variant == 1 else 2


class Hand:
    def __init__(self, rules, stacks, button, deck_cards):
        """stacks: {server seat: chips} of the seats dealt in; button: a seat of them."""
        self.rules = rules
        self.players = {seat: Player(seat, stack) for seat, stack in sorted(stacks.items())}
        self.order = sorted(self.players)
        self.button = button
        self.deck = list(deck_cards)
        self.board = []
        self.street = PREFLOP
        self.current_bet = 0
        self.last_raise = rules.big_blind
        self.cursor = button
        self.small_blind_seat = None
        self.big_blind_seat = None
        self.refunds = {}
        self.results = None

    # Seats in the order they act, from the seat after `seat`.
    def after(self, seat):
        later = [s for s in self.order if s > seat]
        return later + [s for s in self.order if s <= seat]

    def live(self):
        return [s for s in self.order if not self.players[s].folded]

    def add(self, player, amount):
        amount = min(amount, player.stack)
        player.stack -= amount
        player.bet += amount
        player.committed += amount
        return amount

    def post_antes(self):
        """Each seat's ante, straight into the pot; {seat: ante}."""
        posted = {}
        if self.rules.ante <= 0:
            return posted
        for seat in self.order:
            player = self.players[seat]
            amount = min(self.rules.ante, player.stack)
            player.stack -= amount
            player.committed += amount
            posted[seat] = amount
        return posted

    def post_blinds(self):
        """The blinds posted; (small blind seat, big blind seat). Heads-up the button posts the small blind."""
        if len(self.order) == 2:
            small = self.button
        else:
            small = self.after(self.button)[0]
        big = self.after(small)[0]
        self.small_blind_seat, self.big_blind_seat = small, big
        self.add(self.players[small], self.rules.small_blind)
        self.add(self.players[big], self.rules.big_blind)
        self.current_bet = max(self.players[small].bet, self.players[big].bet, self.rules.big_blind)
        self.cursor = big
        return small, big

    def deal_hole_cards(self):
        for _ in range(self.rules.hole_cards):
            for seat in self.after(self.button):
                self.players[seat].hole.append(self.deck.pop())

    def to_act(self):
        """The seat whose turn it is, or None when the betting round is over."""
        if len(self.live()) < 2:
            return None
        able = [s for s in self.live() if self.players[s].can_act]
        for seat in self.after(self.cursor):
            player = self.players[seat]
            if not player.can_act:
                continue
            facing = player.bet < self.current_bet
            if len(able) == 1 and not facing:
                # Everyone else is all in: nothing is left to bet against.
                return None
            if facing or not player.acted:
                return seat
        return None

    def options(self, seat):
        """{"fold", "check", "call": amount or None, "raise": (minimum, maximum) or None, "presets"} for the seat."""
        player = self.players[seat]
        to_call = self.current_bet - player.bet
        call = min(to_call, player.stack) if to_call > 0 else None
        others = [s for s in self.live() if s != seat and self.players[s].can_act]
        raise_range = None
        presets = []
        if not player.acted and player.stack > to_call and others:
            maximum = player.stack
            pot_after_call = self.pot_total() + to_call
            if self.rules.pot_limit:
                maximum = min(player.stack, to_call + pot_after_call)
            minimum = min(to_call + self.last_raise, maximum)
            raise_range = (minimum, maximum)
            presets = [max(minimum, min(maximum, to_call + int(pot_after_call * share + 0.5)))
                       for share in (0.25, 0.5, 0.75, 1.0)]
        return {"fold": True, "check": to_call <= 0, "call": call, "raise": raise_range, "presets": presets}

    def pot_total(self):
        return sum(p.committed for p in self.players.values())

    def act(self, seat, action, amount=0):
        """Applies a legal action ("fold", "check", "call", "bet") and returns (kind, the seat's bet), or
        None when the action is not one the seat may take."""
        player = self.players[seat]
        allowed = self.options(seat)
        if action == "fold":
            player.folded = True
            kind = FOLD
        elif action == "check" and allowed["check"]:
            kind = CHECK
        elif action == "call" and allowed["call"] is not None:
            self.add(player, allowed["call"])
            kind = ALL_IN if player.stack == 0 else CALL
        elif action == "bet" and allowed["raise"] is not None:
            minimum, maximum = allowed["raise"]
            amount = max(minimum, min(amount, maximum))
            self.raise_by(player, amount)
            kind = ALL_IN if player.stack == 0 else BET
        else:
            return None
        player.acted = True
        self.cursor = seat
        return kind, player.bet

    def raise_by(self, player, amount):
        self.add(player, amount)
        raised = player.bet - self.current_bet
        if raised >= self.last_raise:
            # A full raise opens the betting again for everyone else.
            self.last_raise = raised
            for other in self.players.values():
                if other is not player:
                    other.acted = False
        self.current_bet = max(self.current_bet, player.bet)

    def betting_over(self):
        """No more bets can be made this hand: fewer than two seats are left that could bet."""
        return len([s for s in self.live() if self.players[s].can_act]) < 2

    def pots(self, swept_only=False):
        """The pots, main pot first, from what every seat put in (its bet this street left out when
        swept_only). A folded seat's chips stay in the pots it cannot win."""
        committed = {s: p.committed - (p.bet if swept_only else 0) for s, p in self.players.items()}
        live = self.live()
        levels = sorted({committed[s] for s in live if self.players[s].all_in and committed[s] > 0})
        levels.append(float("inf"))
        pots = []
        previous = 0
        for level in levels:
            layer = {s: min(c, level) - min(c, previous) for s, c in committed.items()}
            layer = {s: chips for s, chips in layer.items() if chips > 0}
            eligible = [s for s in live if committed[s] > previous]
            previous = level
            if not layer:
                continue
            if pots and (pots[-1].eligible == eligible or not eligible):
                target = pots[-1]
            else:
                target = Pot(eligible)
                pots.append(target)
            for s, chips in layer.items():
                target.contributions[s] = target.contributions.get(s, 0) + chips
        self.take_rake(pots)
        return pots

    def take_rake(self, pots):
        """The rake of a hand that saw a flop: a share of the pots up to the cap, main pot first."""
        if not self.board or self.rules.rake_percent <= 0:
            return
        total = sum(p.amount for p in pots)
        rake = min(self.rules.rake_cap or total, total * self.rules.rake_percent // 100)
        for pot in pots:
            pot.rake = min(rake, pot.amount)
            rake -= pot.rake

    def end_round(self):
        """Returns an uncalled bet and sweeps the bets into the pots: the chips moved, one per-seat list per pot."""
        bets = sorted((p.bet for p in self.players.values()), reverse=True)
        top = [p for p in self.players.values() if p.bet == bets[0]]
        if len(bets) > 1 and len(top) == 1 and bets[0] > bets[1]:
            refund = bets[0] - bets[1]
            player = top[0]
            player.bet -= refund
            player.committed -= refund
            player.stack += refund
            self.refunds[player.seat] = self.refunds.get(player.seat, 0) + refund
        before = self.pots(swept_only=True)
        after = self.pots()
        moves = []
        for index, pot in enumerate(after):
            earlier = before[index].contributions if index < len(before) else {}
            moves.append([pot.contributions.get(s, 0) - earlier.get(s, 0) if s in self.players else 0
                          for s in range(self.rules.seats)])
        for player in self.players.values():
            player.bet = 0
            player.acted = False
        self.current_bet = 0
        self.last_raise = self.rules.big_blind
        self.cursor = self.button
        return moves

    def deal_street(self):
        """The next street's cards; the new street."""
        self.street += 1
        self.deck.pop()
        while len(self.board) < BOARD_AFTER[self.street]:
            self.board.append(self.deck.pop())
        return self.street

    def showdown_seats(self):
        """The seats that show their cards: every live seat when more than one is left."""
        live = self.live()
        return live if len(live) > 1 else []

    def value_of(self, seat):
        return ranking.best(self.rules.variant, self.players[seat].hole, self.board)

    def settle(self):
        """Pays every pot (less its rake) to its best eligible hands; the odd chips go to the first winners
        after the button. Returns the results (also kept in self.results)."""
        pots = self.pots()
        values = {s: self.value_of(s) for s in self.showdown_seats()}
        won = {}
        per_pot = []
        for pot in pots:
            contenders = [s for s in pot.eligible if not self.players[s].folded]
            if not contenders:
                # Chips no live seat covered: they go to whoever is left.
                contenders = self.live()
            if len(contenders) > 1:
                top = max(values[s][0] for s in contenders)
                winners = [s for s in self.after(self.button) if s in contenders and values[s][0] == top]
            else:
                winners = contenders
            share, odd = divmod(pot.amount - pot.rake, len(winners))
            paid = []
            for index, seat in enumerate(winners):
                amount = share + (1 if index < odd else 0)
                paid.append([seat, amount])
                won[seat] = won.get(seat, 0) + amount
                self.players[seat].stack += amount
            per_pot.append(paid)
        self.street = SHOWDOWN
        self.results = {"pots": pots, "winners": per_pot, "won": won, "values": values,
                        "rake": sum(p.rake for p in pots), "total": sum(p.amount for p in pots)}
        return self.results


def hole_text(player):
    return deck.joined(player.hole)
