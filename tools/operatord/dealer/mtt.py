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

The rebuy tournament adds its record's "rebuyRules": in the levels before
the first break a player at or under the starting stack may rebuy it once
at a time, up to the limit ("notify"/"tour" "rebuy" at the greeting,
"rebuybroke" with its time-out to a busted hero, who is placed only once he
declines or lets it run out, "rebuydisable" at the period's end or the
limit), and at that break everyone may take the add-on ("addon", then
"addondisable" when play resumes). The hero's "mttrebuy" and "mttaddon" are
answered "ok" or "error" and followed by "rebuystaken"; bots take some.
Chips bought come with the player's next hand, and each buy-in taken goes
into the prize pool.
"""

import threading
import time

import double_clock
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
REBUY_TRID = 990002
TRIDS = (TRID, REBUY_TRID)
STACK = 3000 * sng.CHIP
SEATS = 6
BUY_IN = 500
FEE = BUY_IN // 10
# The rebuy tournament's terms: rebuys in the levels before the first break, the add-on at that break.
REBUY_LIMIT = 2
REBUY_SECONDS = 20
ADDON_CHIPS = 4500 * sng.CHIP
REBUY_RULES = {"rebuys": {"chips": STACK, "levels": BREAK_LEVELS, "cost": BUY_IN, "rebuyLimit": REBUY_LIMIT},
               "addon": {"chips": ADDON_CHIPS, "levels": BREAK_LEVELS, "cost": BUY_IN}}
CASH_ONLY = {"real": True, "ticket": False}
# How often bots buy: a busted bot, a short one each round, any bot at the add-on's break.
BOT_BROKE_REBUY = 0.5
BOT_SHORT_REBUY = 0.1
BOT_ADDON = 0.5


def listed_record(now, trid=TRID, seats=SEATS):
    """The tournament as the schedule lists it: registering, starting a few minutes on (it starts once the
    hero has registered)."""
    record = {"trid": trid, "templateId": 1, "tname": "Dealer Turbo", "tournamentType": "MTT", "game": "HoldEm",
              "type": "NL", "time": now + 300, "registrationOpens": now - 3600, "registrationCloses": now + 300,
              "unregistrationCloses": now + 300, "running": False, "tournamentStatus": "REGISTERING",
              "entryAllowed": True, "buyIn": BUY_IN, "fee": FEE, "currency": "EUR", "seats": seats,
              "count": 0, "maxPlayers": 18, "prizePool": 0, "placesPaid": len(PRIZE_SHARES),
              "stack": STACK, "levelLength": LEVEL_ROUNDS * HAND_SECONDS, "levelTimeUnits": "seconds",
              "durationEstimateSeconds": LEVEL_ROUNDS * HAND_SECONDS * 10, "tournamentTags": ["turbo"]}
    if trid == REBUY_TRID:
        record.update({"templateId": 2, "tname": "Dealer Rebuy",
                       "rebuyRules": REBUY_RULES, "rebuyFunding": CASH_ONLY, "addonFunding": CASH_ONLY})
    return record


def money(cents):
    return "\u20ac%.2f" % (cents / 100.0)


class Entrant(dealer_table.Seat):
    """A tournament player: his seat with the rebuys and add-ons he bought and the chips due at his next
    hand."""

    def __init__(self, name, avatar, stack, hero=False, time_bank=0):
        super().__init__(name, avatar, stack, hero, time_bank)
        self.rebuys = 0
        self.addons = 0
        self.chips_due = 0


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
        self.break_ends = 0
        self.bubble = None
        self.moves = []
        self.merges = 0
        self.hero_result = None
        self.terms = record.get("rebuyRules") or {}
        self.rebuys = 0
        self.addons = 0
        self.addon_open = False
        self.lock = threading.Lock()

    # ----- seating

    def seat_players(self, hero_name):
        """Every entrant at a table of its own, the hero among them; the list of the tables' seats."""
        count = -(-self.entrants // self.seat_count)
        bank = self.session.pace.time_bank_seconds
        players = [Entrant(hero_name, 1, self.stack, hero=True, time_bank=bank)]
        names = self.session.bot_names
        for index in range(1, self.entrants):
            name = names[index % len(names)] + ("" if index < len(names) else str(index // len(names) + 1))
            players.append(Entrant(name, 501 + index % 6, self.stack, time_bank=bank))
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
        return [seat.stack for seat in self.seated()]

    def seated(self):
        return [seat for seats in self.tables for seat in seats if seat is not None]

    # ----- rebuys and add-ons

    def rebuy_open(self):
        rebuys = self.terms.get("rebuys")
        return rebuys is not None and self.level < rebuys["levels"] and self.result is None

    def may_rebuy(self, seat):
        """In the rebuy period, under the limit, at or under the starting stack with what is due counted."""
        return (self.rebuy_open() and seat.rebuys < self.terms["rebuys"]["rebuyLimit"]
                and seat.stack + seat.chips_due <= self.stack)

    def buy_rebuy(self, seat):
        if not self.may_rebuy(seat):
            return False
        seat.rebuys += 1
        seat.chips_due += self.terms["rebuys"]["chips"]
        self.rebuys += 1
        return True

    def addon_due(self):
        """Whether this level's break is the add-on's."""
        addon = self.terms.get("addon")
        return addon is not None and self.level == addon["levels"]

    def buy_addon(self, seat):
        if not self.addon_open or seat.addons > 0:
            return False
        seat.addons += 1
        seat.chips_due += self.terms["addon"]["chips"]
        self.addons += 1
        return True

    def bots_rebuy(self):
        """After a round of the rebuy period: some busted bots buy back in, a few short ones top up."""
        if not self.rebuy_open():
            return
        for seat in self.seated():
            if seat.hero or not self.may_rebuy(seat):
                continue
            chance = BOT_BROKE_REBUY if seat.stack == 0 else (BOT_SHORT_REBUY if seat.stack < self.stack else 0)
            if chance and self.rng.random() < chance:
                self.buy_rebuy(seat)

    def bots_take_addons(self):
        for seat in self.seated():
            if not seat.hero and self.rng.random() < BOT_ADDON:
                self.buy_addon(seat)

    def add_due_chips(self):
        """At a round's start the chips bought come to the stacks."""
        with self.lock:
            for seat in self.seated():
                seat.stack += seat.chips_due
                seat.chips_due = 0

    def entries(self):
        """The buy-ins in the prize pool: every entrant's, every rebuy's and every add-on's."""
        return self.entrants + self.rebuys + self.addons

    def chips_in_play(self):
        return (self.entrants * self.stack + self.rebuys * self.terms.get("rebuys", {}).get("chips", 0)
                + self.addons * self.terms.get("addon", {}).get("chips", 0))

    def offer(self, kind):
        """A "notify"/"tour" rebuy or add-on offer of that kind."""
        terms = self.terms["addon" if kind.startswith("addon") else "rebuys"]
        offer = {"instance": self.instance, "trid": self.trid, "type": kind, "maxmultiplier": 1,
                 "cost": BUY_IN + FEE, "rake": FEE, "chips": terms["chips"]}
        if not kind.startswith("addon"):
            offer["stacklimit"] = self.stack
        if kind == "rebuybroke":
            offer["rebuytimeout"] = REBUY_SECONDS
        return offer

    def send_offer(self, table, kind):
        table.send(table.table_address, ["notify", "tour"], self.offer(kind))

    def send_taken(self, table, seat):
        table.send(table.table_address, ["notify", "tour"], {"instance": self.instance, "trid": self.trid,
                                                             "type": "rebuystaken", "rebuystaken": seat.rebuys,
                                                             "addonstaken": seat.addons})

    # ----- the clock

    def blinds(self):
        return LEVELS[min(self.level, len(LEVELS) - 1)]

    def next_round(self, table):
        """Before every hand of the hero's table: the level of this round, a break when one is due."""
        level = min(len(LEVELS) - 1, self.rounds // LEVEL_ROUNDS)
        if level != self.level:
            rebuys_were_open = self.rebuy_open()
            self.level = level
            if rebuys_were_open and not self.rebuy_open() and table.hero().rebuys < REBUY_LIMIT:
                self.send_offer(table, "rebuydisable")
            if level % BREAK_LEVELS == 0:
                self.take_break(table)
            self.send_record(table)
        self.add_due_chips()
        table.rules.small_blind, table.rules.big_blind, table.rules.ante = self.blinds()

    def take_break(self, table):
        seconds = self.session.double.options.mtt_break_seconds
        if seconds is None:
            seconds = FAST_BREAK_SECONDS if self.session.pace.fast else BREAK_SECONDS
        continues = int(double_clock.now()) + seconds
        self.breaks += 1
        self.break_ends = continues
        self.send_record(table, {"tournamentStatus": "ON_BREAK", "breakEnds": continues})
        table.send(table.table_address, ["notify", "tour"], {"instance": self.instance, "type": "break",
                                                             "breaktype": "break", "continues": continues})
        if not self.addon_due():
            table.pause(seconds)
            return
        with self.lock:
            self.addon_open = True
            self.bots_take_addons()
        self.send_offer(table, "addon")
        table.pause(seconds)
        with self.lock:
            self.addon_open = False
        self.send_offer(table, "addondisable")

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
        self.bots_rebuy()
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
                  for s, seat in enumerate(seats) if seat is not None and seat.stack == 0 and seat.chips_due == 0]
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

    def prize_pool(self):
        return self.record["buyIn"] * self.entries()

    def prize(self, place):
        pool = self.prize_pool()
        return pool * PRIZE_SHARES[place - 1] // 100 if place <= len(PRIZE_SHARES) else 0

    def prizes(self):
        return [{"first": place, "last": place, "prize": {"description": money(self.prize(place))}}
                for place in range(1, len(PRIZE_SHARES) + 1)]

    def snapshot_record(self, changes=None):
        small, big, ante = self.blinds()
        next_small, next_big, _ = LEVELS[min(self.level + 1, len(LEVELS) - 1)]
        now = int(double_clock.now())
        rounds_left = LEVEL_ROUNDS - self.rounds % LEVEL_ROUNDS
        stacks = self.stacks() or [0]
        left = self.players_left()
        record = dict(self.record)
        record.update({
            "running": self.result is None, "tournamentStatus": "RUNNING" if self.result is None else "FINISHED",
            "count": self.entrants, "maxPlayers": self.entrants, "playersleft": left, "placesPaid": len(PRIZE_SHARES),
            "prizePool": self.prize_pool(), "prizes": self.prizes(),
            "sb": small, "bb": big, "ante": ante,
            "nextLevel": {"time": now + rounds_left * HAND_SECONDS, "sb": next_small, "bb": next_big},
            "nextBreak": now + (BREAK_LEVELS - self.level % BREAK_LEVELS) * LEVEL_ROUNDS * HAND_SECONDS,
            "maxstack": max(stacks), "minstack": min(stacks),
            "avgstack": sum(stacks) // max(1, len(stacks)),
            "players": self.standings(),
            "inTheMoney": left <= len(PRIZE_SHARES), "onTheBubble": left == len(PRIZE_SHARES) + 1,
        })
        record.update(changes or {})
        return record

    def standings(self):
        """The players still in, chip leader first: [chips, -1 (still in), alias, place, alias, alias, place], so
        that the record's player merge (elements 1 and 2), its alias update (element 5) and the break statistics
        (elements 0, 4 and 6) each find what they read."""
        seats = sorted(self.seated(), key=lambda seat: -seat.stack)
        return [[seat.stack, -1, seat.name, place, seat.name, seat.name, place]
                for place, seat in enumerate(seats, start=1)]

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
            self.add_due_chips()
            with self.lock:
                level = min(len(LEVELS) - 1, self.rounds // LEVEL_ROUNDS)
                if level != self.level:
                    self.level = level
                    if self.addon_due():
                        # The add-on's break, with no one waiting for it: the bots decide at once.
                        self.addon_open = True
                        self.bots_take_addons()
                        self.addon_open = False
                self.play_others(None)
        self.finished()

    def finished(self):
        with self.lock:
            self.result = sorted(self.places.items(), key=lambda item: item[1])

    def snapshot(self):
        with self.lock:
            return {"trid": self.trid, "level": self.level, "rounds": self.rounds, "breaks": self.breaks,
                    "breakEnds": self.break_ends,
                    "tables": [[None if seat is None else [seat.name, seat.stack] for seat in seats]
                               for seats in self.tables],
                    "playersLeft": self.players_left(), "merges": self.merges, "moves": list(self.moves),
                    "places": dict(self.places), "heroResult": self.hero_result,
                    "result": self.result, "rebuys": self.rebuys, "addons": self.addons,
                    "prizePool": self.prize_pool(), "chipsInPlay": self.chips_in_play(),
                    "due": {seat.name: seat.chips_due for seat in self.seated() if seat.chips_due}}


class MttTable(dealer_table.Table):
    """The hero's table of a dealer tournament; it plays the tournament's rounds on its thread."""

    def __init__(self, session, join, game, rules, rng, tournament):
        super().__init__(session, join, game, rules, rng, 0)
        self.tournament = tournament
        self.deals_sitting_out = True
        self.tids = [self.tid]
        self.take_seats(tournament.table_of_hero())
        self.entrant = self.hero()
        self.hero_name = self.entrant.name
        # The busted hero's answer to his rebuy offer: True taken, False declined, None not yet.
        self.rebuy_answer = None

    def take_seats(self, index):
        self.seats = self.tournament.tables[index]
        self.hero_seat = next(s for s, seat in enumerate(self.seats) if seat is not None and seat.hero)
        self.button = self.tournament.buttons[index]
        self.table_index = index

    def greet(self):
        self.tournament.send_record(self)
        if not super().greet():
            return False
        tournament = self.tournament
        if tournament.rebuy_open() and self.hero().rebuys < REBUY_LIMIT:
            tournament.send_offer(self, "rebuy")
        if tournament.addon_open:
            tournament.send_offer(self, "addon")
        return True

    def buy_in(self):
        return True

    def send_notice(self, kind):
        self.send(self.table_address, ["notify", "tour"], {"instance": self.tournament.instance, "type": kind})

    def handle(self, action, params):
        if action == "mttrebuy":
            self.answer_rebuy(params)
            return True
        if action == "mttaddon":
            self.answer_addon(params)
            return True
        return super().handle(action, params)

    def answer_rebuy(self, params):
        hero = self.hero()
        if "buyInType" in params and params["buyInType"] is None:
            self.rebuy_answer = False
            return
        tournament = self.tournament
        with tournament.lock:
            taken = self.paid_in_cash(params) and tournament.buy_rebuy(hero)
        if not self.answer("mttrebuy", taken):
            return
        self.rebuy_answer = True
        tournament.send_taken(self, hero)
        if hero.rebuys >= REBUY_LIMIT:
            tournament.send_offer(self, "rebuydisable")

    def answer_addon(self, params):
        hero = self.hero()
        tournament = self.tournament
        with tournament.lock:
            taken = self.paid_in_cash(params) and tournament.buy_addon(hero)
        if self.answer("mttaddon", taken):
            tournament.send_taken(self, hero)

    @staticmethod
    def paid_in_cash(params):
        """The offers are for one at a time and cash only."""
        multiplier = params.get("multiplier", 1)
        return params.get("buyInType") == "real" and multiplier == 1

    def answer(self, action, taken):
        reply = {"instance": self.instance, "tid": self.tid}
        if not taken:
            reply["errorcode"] = "CANNOT_MODIFY"
        self.send(self.table_address, [action, "ok" if taken else "error"], reply)
        return taken

    def offer_broke_rebuy(self, hero):
        """The busted hero may buy back in: he is placed only once he declines or his time runs out."""
        self.rebuy_answer = None
        self.tournament.send_offer(self, "rebuybroke")
        deadline = time.monotonic() + REBUY_SECONDS
        while not self.closed and self.rebuy_answer is None and time.monotonic() < deadline:
            self.pause(dealer_table.POLL_S)

    def before_hand(self):
        hero = self.hero()
        if hero.sit_out_next:
            hero.sitting_out, hero.sit_out_next = True, False
        self.tournament.next_round(self)

    def next_button(self, dealt):
        return self.tournament.next_button(self.table_index, dealt)

    def after_hand(self):
        tournament = self.tournament
        hero = self.hero()
        if hero.stack == 0 and hero.chips_due == 0 and tournament.may_rebuy(hero):
            self.offer_broke_rebuy(hero)
        before = len(tournament.tables), tournament.players_left(), tournament.entries()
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
        if (len(tournament.tables), tournament.players_left(), tournament.entries()) != before:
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
                         "blinds": list(self.tournament.blinds()), "heroRebuys": self.entrant.rebuys,
                         "heroAddons": self.entrant.addons})
        return snapshot
