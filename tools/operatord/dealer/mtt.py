"""A dealer multi-table tournament: the hero and bots at a few tables, played
in rounds of one hand at every table (so every hand is hand-for-hand), the
blinds and antes rising a level every few rounds, a break every few levels,
players moved to keep the tables even and tables broken up once the players
fit on fewer, places given as players bust (those who bust in the same round
by their stacks at its start) and the prizes paid to the first places.

The hero's table is a dealer table (MttTable) that talks to the client; the
other tables are played without messages, on the hero's table's thread, at
the end of each of its hands. A hero moved to another table is greeted from
that table's address ("hello"/"init" with the tournament's instance), so the
client keeps its window and takes the new table id. The hero's end is the
table's "leave" {"errorcode", "phs": [place, prize or "-", "-"]}:
"ELIMINATED" out of the prizes, "TOURFINISH" in them, "TOURWIN" for the
winner; the tournament is then played out without him to its final result.
The tournament's record goes to the client as "trnupdate" pushes (chips in
hundredths, as the tables and the lobby's lists count them) at the start,
at every level, break and bust; "inmoneystatus" marks the bubble and its
burst.
"""

import threading
import time

from dealer import bots
from dealer import cards as deck
from dealer import game as rules_of_hand
from dealer import sng
from dealer import table as dealer_table

# (small blind, big blind, ante) by level, in hundredths of a chip as tournament tables count them.
LEVELS = [(small * sng.CHIP, big * sng.CHIP, ante * sng.CHIP) for small, big, ante in
          [(10, 20, 0), (15, 30, 0), (25, 50, 5), (50, 100, 10), (75, 150, 15), (100, 200, 25), (150, 300, 40),
           (200, 400, 50), (300, 600, 75), (400, 800, 100), (600, 1200, 150), (1000, 2000, 250),
           (1500, 3000, 400), (2500, 5000, 600), (4000, 8000, 1000)]]
LEVEL_ROUNDS = 4
BREAK_LEVELS = 3
BREAK_SECONDS = 20
FAST_BREAK_SECONDS = 1
# The seconds a hand takes about, for the record's next-level time.
HAND_SECONDS = 20
PRIZE_SHARES = [50, 30, 20]
TABLE_TYPE_MTT = 1
TRID = 990001
STACK = 3000 * sng.CHIP
SEATS = 6
BUY_IN = 500


def listed_record(now):
    """The tournament as the schedule lists it: registering, starting a few minutes on (it starts once the
    hero has registered)."""
    return {"trid": TRID, "templateId": 1, "tname": "Dealer Turbo", "tournamentType": "MTT", "game": "HoldEm",
            "type": "NL", "time": now + 300, "registrationOpens": now - 3600, "registrationCloses": now + 300,
            "unregistrationCloses": now + 300, "running": False, "tournamentStatus": "REGISTERING",
            "entryAllowed": True, "buyIn": BUY_IN, "fee": BUY_IN // 10, "currency": "EUR", "seats": SEATS,
            "count": 0, "maxPlayers": 18, "prizePool": 0, "placesPaid": len(PRIZE_SHARES),
            "stack": STACK, "levelLength": LEVEL_ROUNDS * HAND_SECONDS, "levelTimeUnits": "seconds",
            "durationEstimateSeconds": LEVEL_ROUNDS * HAND_SECONDS * 10, "tournamentTags": ["turbo"]}


def money(cents):
    return "\u20ac%.2f" % (cents / 100.0)


class Tournament:
    """One tournament's players, tables, clock and standings. Made by hooks.py once the hero's registration
    is due to start; only the hero's table's thread changes it, each round under its lock, which the control
    route's snapshot takes too."""

    def __init__(self, session, record, instance, rng, entrants, seats):
        self.session = session
        self.record = record
        self.trid = record["trid"]
        self.instance = instance
        self.rng = rng
        self.entrants = entrants
        self.seat_count = seats
        self.stack = record["stack"]
        self.tables = []
        self.buttons = []
        self.rounds = 0
        self.level = 0
        self.places = {}
        self.result = None
        self.breaks = 0
        self.bubble = None
        self.moves = []
        self.merges = 0
        self.hero_result = None
        self.lock = threading.Lock()

    # ----- seating

    def seat_players(self, hero_name):
        """Every entrant at a table of its own, the hero among them; the list of the tables' seats."""
        count = -(-self.entrants // self.seat_count)
        players = [dealer_table.Seat(hero_name, 1, self.stack, hero=True)]
        names = self.session.bot_names
        for index in range(1, self.entrants):
            name = names[index % len(names)] + ("" if index < len(names) else str(index // len(names) + 1))
            players.append(dealer_table.Seat(name, 501 + index % 6, self.stack))
        self.rng.shuffle(players)
        self.tables = [[None] * self.seat_count for _ in range(count)]
        for index, player in enumerate(players):
            table = self.tables[index % count]
            table[len([s for s in table if s is not None])] = player
        self.buttons = [None] * count

    def table_of_hero(self):
        for index, seats in enumerate(self.tables):
            if any(seat is not None and seat.hero for seat in seats):
                return index
        return None

    def players_left(self):
        return len([seat for seats in self.tables for seat in seats if seat is not None])

    def stacks(self):
        return [seat.stack for seats in self.tables for seat in seats if seat is not None]

    # ----- the clock

    def blinds(self):
        return LEVELS[min(self.level, len(LEVELS) - 1)]

    def next_round(self, table):
        """Before every hand of the hero's table: the level of this round, a break when one is due."""
        level = min(len(LEVELS) - 1, self.rounds // LEVEL_ROUNDS)
        if level != self.level:
            self.level = level
            if level % BREAK_LEVELS == 0:
                self.take_break(table)
            self.send_record(table)
        table.rules.small_blind, table.rules.big_blind, table.rules.ante = self.blinds()

    def take_break(self, table):
        seconds = self.session.double.options.mtt_break_seconds
        if seconds is None:
            seconds = FAST_BREAK_SECONDS if self.session.pace.fast else BREAK_SECONDS
        continues = int(time.time()) + seconds
        self.breaks += 1
        self.send_record(table, {"tournamentStatus": "ON_BREAK", "breakEnds": continues})
        table.send(table.table_address, ["notify", "tour"], {"instance": self.instance, "type": "break",
                                                             "breaktype": "break", "continues": continues})
        table.pause(seconds)

    # ----- a round

    def play_round(self, table):
        """After the hero's table's hand: a hand at every other table, then the busts, the bubble and the
        tables' balance. Returns the index of the hero's table (it may have changed), None once he is out."""
        with self.lock:
            hero_index = self.table_of_hero()
            self.play_others(hero_index)
            return self.table_of_hero()

    def play_others(self, skipped):
        """A hand at every table but the skipped one, then the round's busts and the balance."""
        starts = {id(seat): seat.stack for seats in self.tables for seat in seats if seat is not None}
        for index in range(len(self.tables)):
            if index != skipped:
                self.play_silent_hand(index)
        self.rounds += 1
        self.place_busts(starts)
        self.balance()

    def play_silent_hand(self, index):
        seats = self.tables[index]
        dealt = {s: seat.stack for s, seat in enumerate(seats) if seat is not None and seat.stack > 0}
        if len(dealt) < 2:
            return
        button = self.next_button(index, dealt)
        small, big, ante = self.blinds()
        rules = rules_of_hand.Rules(self.seat_count, small, big, ante=ante)
        hand = rules_of_hand.Hand(rules, dealt, button, deck.shuffled(self.rng))
        hand.post_antes()
        hand.post_blinds()
        hand.deal_hole_cards()
        while True:
            seat = hand.to_act()
            while seat is not None:
                options = hand.options(seat)
                action, amount = bots.decide(self.rng, hand.players[seat].hole, hand.board, len(hand.live()) - 1,
                                             0, options, hand.pot_total(), big)
                if hand.act(seat, action, amount) is None:
                    hand.act(seat, "check" if options["check"] else "fold")
                seat = hand.to_act()
            hand.end_round()
            if len(hand.live()) < 2 or hand.street == rules_of_hand.RIVER:
                break
            if hand.betting_over():
                while hand.street < rules_of_hand.RIVER:
                    hand.deal_street()
                break
            hand.deal_street()
        hand.settle()
        for s, player in hand.players.items():
            seats[s].stack = player.stack

    def next_button(self, index, dealt):
        seats = sorted(dealt)
        button = self.buttons[index]
        later = [s for s in seats if button is not None and s > button]
        self.buttons[index] = later[0] if later else seats[0]
        return self.buttons[index]

    def place_busts(self, starts):
        """Empties the seats that busted this round and gives them their places, the bigger stack at the
        round's start the better place."""
        busted = [(starts.get(id(seat), 0), t, s, seat) for t, seats in enumerate(self.tables)
                  for s, seat in enumerate(seats) if seat is not None and seat.stack == 0]
        left = self.players_left() - len(busted)
        for rank, (_, t, s, seat) in enumerate(sorted(busted, key=lambda bust: -bust[0])):
            self.places[seat.name] = left + 1 + rank
            self.tables[t][s] = None
        if left == 1:
            winner = next(seat for seats in self.tables for seat in seats if seat is not None)
            self.places[winner.name] = 1

    def balance(self):
        """Breaks up tables while the players fit on fewer, then moves players from the fullest table to the
        emptiest until no two differ by more than one."""
        players = self.players_left()
        while len(self.tables) > max(1, -(-players // self.seat_count)):
            counts = [self.count(t) for t in range(len(self.tables))]
            broken = counts.index(min(counts))
            movers = [seat for seat in self.tables[broken] if seat is not None]
            del self.tables[broken]
            del self.buttons[broken]
            self.merges += 1
            for seat in movers:
                self.seat_at(self.emptiest(), seat, broken=True)
        while len(self.tables) > 1:
            counts = [self.count(t) for t in range(len(self.tables))]
            fullest, emptiest = counts.index(max(counts)), counts.index(min(counts))
            if counts[fullest] - counts[emptiest] < 2:
                return
            # The player in the seat last to post the big blind moves: the seat before the button.
            seats = self.tables[fullest]
            taken = [s for s, seat in enumerate(seats) if seat is not None]
            button = self.buttons[fullest]
            before = [s for s in taken if button is not None and s < button]
            moved = before[-1] if before else taken[-1]
            mover = seats[moved]
            seats[moved] = None
            self.seat_at(emptiest, mover)

    def count(self, t):
        return len([seat for seat in self.tables[t] if seat is not None])

    def emptiest(self):
        counts = [self.count(t) for t in range(len(self.tables))]
        return counts.index(min(counts))

    def seat_at(self, t, seat, broken=False):
        seats = self.tables[t]
        free = [s for s, taken in enumerate(seats) if taken is None]
        seats[free[len(free) // 2]] = seat
        self.moves.append({"player": seat.name, "to": t, "broken": broken})

    # ----- what the client is told

    def prize(self, place):
        pool = self.record["buyIn"] * self.entrants
        return pool * PRIZE_SHARES[place - 1] // 100 if place <= len(PRIZE_SHARES) else 0

    def prizes(self):
        return [{"first": place, "last": place, "prize": {"description": money(self.prize(place))}}
                for place in range(1, len(PRIZE_SHARES) + 1)]

    def snapshot_record(self, changes=None):
        small, big, ante = self.blinds()
        next_small, next_big, _ = LEVELS[min(self.level + 1, len(LEVELS) - 1)]
        now = int(time.time())
        rounds_left = LEVEL_ROUNDS - self.rounds % LEVEL_ROUNDS
        stacks = self.stacks() or [0]
        left = self.players_left()
        record = dict(self.record)
        record.update({
            "running": self.result is None, "tournamentStatus": "RUNNING" if self.result is None else "FINISHED",
            "count": self.entrants, "maxPlayers": self.entrants, "playersleft": left, "placesPaid": len(PRIZE_SHARES),
            "prizePool": self.record["buyIn"] * self.entrants, "prizes": self.prizes(),
            "sb": small, "bb": big, "ante": ante,
            "nextLevel": {"time": now + rounds_left * HAND_SECONDS, "sb": next_small, "bb": next_big},
            "nextBreak": now + (BREAK_LEVELS - self.level % BREAK_LEVELS) * LEVEL_ROUNDS * HAND_SECONDS,
            "maxstack": max(stacks), "minstack": min(stacks),
            "avgstack": sum(stacks) // max(1, len(stacks)),
            "inTheMoney": left <= len(PRIZE_SHARES), "onTheBubble": left == len(PRIZE_SHARES) + 1,
        })
        record.update(changes or {})
        return record

    def send_record(self, table, changes=None):
        table.send(table.table_address, ["trnupdate", ""], self.snapshot_record(changes))

    def send_money_status(self, table):
        left = self.players_left()
        status = (left <= len(PRIZE_SHARES), left == len(PRIZE_SHARES) + 1)
        if status == self.bubble or not (status[0] or status[1]):
            return
        self.bubble = status
        table.send(table.table_address, ["inmoneystatus"], {"instance": self.instance, "inthemoney": status[0],
                                                            "onthebubble": status[1]})
        if status[1] and len(self.tables) > 1:
            table.send(table.table_address, ["notify", "tour"], {"instance": self.instance,
                                                                 "type": "handforhand"})

    def hero_end(self, table, place):
        prize = self.prize(place)
        code = "TOURWIN" if place == 1 else ("TOURFINISH" if prize > 0 else "ELIMINATED")
        table.send(table.table_address, ["leave"], {"instance": self.instance, "tid": table.tid, "errorcode": code,
                                                    "phs": [str(place), money(prize) if prize else "-", "-"]})
        with self.lock:
            self.hero_result = {"code": code, "place": place, "prize": money(prize) if prize else "-"}

    def play_out(self):
        """The rest of the tournament without the hero, to its last player."""
        while self.players_left() > 1:
            with self.lock:
                self.level = min(len(LEVELS) - 1, self.rounds // LEVEL_ROUNDS)
                self.play_others(None)
        self.finished()

    def finished(self):
        with self.lock:
            self.result = sorted(self.places.items(), key=lambda item: item[1])

    def snapshot(self):
        with self.lock:
            return {"trid": self.trid, "level": self.level, "rounds": self.rounds, "breaks": self.breaks,
                    "tables": [[None if seat is None else [seat.name, seat.stack] for seat in seats]
                               for seats in self.tables],
                    "playersLeft": self.players_left(), "merges": self.merges, "moves": list(self.moves),
                    "places": dict(self.places), "heroResult": self.hero_result,
                    "result": self.result}


class MttTable(dealer_table.Table):
    """The hero's table of a dealer tournament; it plays the tournament's rounds on its thread."""

    def __init__(self, session, join, game, rules, rng, tournament):
        super().__init__(session, join, game, rules, rng, 0)
        self.tournament = tournament
        self.deals_sitting_out = True
        self.tids = [self.tid]
        self.take_seats(tournament.table_of_hero())
        self.hero_name = self.hero().name

    def take_seats(self, index):
        self.seats = self.tournament.tables[index]
        self.hero_seat = next(s for s, seat in enumerate(self.seats) if seat is not None and seat.hero)
        self.button = self.tournament.buttons[index]
        self.table_index = index

    def greet(self):
        self.tournament.send_record(self)
        return super().greet()

    def buy_in(self):
        return True

    def before_hand(self):
        hero = self.hero()
        if hero.sit_out_next:
            hero.sitting_out, hero.sit_out_next = True, False
        self.tournament.next_round(self)

    def next_button(self, dealt):
        return self.tournament.next_button(self.table_index, dealt)

    def after_hand(self):
        tournament = self.tournament
        before = len(tournament.tables), tournament.players_left()
        index = tournament.play_round(self)
        if index is None:
            tournament.hero_end(self, tournament.places[self.hero_name])
            tournament.play_out()
            tournament.send_record(self)
            return False
        if tournament.players_left() == 1:
            tournament.hero_end(self, 1)
            tournament.finished()
            tournament.send_record(self)
            return False
        if (len(tournament.tables), tournament.players_left()) != before:
            tournament.send_record(self)
        tournament.send_money_status(self)
        if self.seats is not tournament.tables[index]:
            return self.move_to(index)
        self.table_index = index
        return True

    def move_to(self, index):
        """The hero sits at another table: it greets him from its own address and deals on."""
        self.tid = self.session.move(self)
        self.tids.append(self.tid)
        self.table_address = "table-%d@poker.localhost" % self.tid
        self.hand_address = "hand-%d@poker.localhost" % self.tid
        self.take_seats(index)
        with self.lock:
            self.log[-1]["movedTo"] = self.tid
        return self.greet()

    def snapshot(self):
        snapshot = super().snapshot()
        snapshot.update({"tids": list(self.tids), "tournament": self.tournament.snapshot(),
                         "blinds": list(self.tournament.blinds())})
        return snapshot
