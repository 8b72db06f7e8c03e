"""One dealer table's conversation with the client, on a thread of its own.

The table greets the client ("hello"/"init", the client's "hello",
"hello"/"ok"), offers the buy-in ("onestep"/"buyin", the client's
"onestep"), then deals hand after hand from its hand address: "init",
"blinds", "deal", "pturn"/"act" for every turn, "flop", "turn", "river",
"showcards" at a showdown and "finished" with the winners of every pot.
The hero's turn waits for his "fold", "check", "call" or "bet" with the
turn's "hid" and "aid". While his time bank holds seconds the turn is
followed by "manualtb", and his "manualtb" for that turn extends it by the
bank with a time-bank "pturn"; when the turn's time runs out the table checks
or folds for him and sits him out. Bots act after a think time. "sitout",
"sitin", "buyin" (a top-up) and "leave" are handled between the turns.
"""

import math
import queue
import threading
import time

import lobby_lists
from dealer import bots
from dealer import cards as deck
from dealer import equity
from dealer import game as rules_of_hand
from dealer import history
from dealer import ranking

STREET_TAGS = {rules_of_hand.FLOP: "flop", rules_of_hand.TURN: "turn", rules_of_hand.RIVER: "river"}
STREET_NAMES = {rules_of_hand.FLOP: "flop", rules_of_hand.TURN: "turn", rules_of_hand.RIVER: "river"}
HAND_ACTIONS = ("fold", "check", "call", "bet")
# How long a closed or idle table keeps its thread waiting for a command.
POLL_S = 0.2


class Pace:
    """The table's waits; all of them zero but the hero's turn with --fast."""

    def __init__(self, fast, turn_seconds, time_bank_seconds=0):
        self.fast = fast
        self.turn_seconds = turn_seconds
        self.time_bank_seconds = time_bank_seconds

    def think(self, rng):
        return 0 if self.fast else rng.uniform(0.5, 2.0)

    def street(self):
        return 0 if self.fast else 0.8

    def run_out(self):
        return 0 if self.fast else 1.5

    def between_hands(self):
        return 0.1 if self.fast else 4.0


class HeroTurn:
    """The hero's open turn: its hand and action ids, its monotonic deadline, his allowed actions and the bank
    seconds added to it."""

    def __init__(self, hid, aid, deadline, allowed):
        self.hid = hid
        self.aid = aid
        self.deadline = deadline
        self.allowed = allowed
        self.banked = 0


class Seat:
    def __init__(self, name, avatar, stack, hero=False, time_bank=0):
        self.name = name
        self.avatar = avatar
        self.stack = stack
        self.hero = hero
        self.sitting_out = False
        self.sit_out_next = False
        self.sitting_in = hero
        self.top_up = 0
        # Seconds a turn of his may still be extended by.
        self.time_bank = time_bank


class Table(threading.Thread):
    """The table: its seats, its hands and its conversation. Made and started by hooks.py; its thread
    alone changes it, the control route reads a snapshot under its lock."""

    def __init__(self, session, join, game, rules, rng, bot_count):
        super().__init__(daemon=True)
        self.session = session
        self.double = session.double
        self.seating = join
        self.instance = join["instance"]
        self.client = join["client"]
        self.game = game
        self.rules = rules
        self.rng = rng
        self.tid = join["tid"]
        self.table_address = "table-%d@poker.localhost" % self.tid
        self.hand_address = "hand-%d@poker.localhost" % self.tid
        self.table_type = join.get("table_type", 0)
        self.pace = session.pace
        self.inbox = queue.Queue()
        self.lock = threading.Lock()
        self.closed = False
        self.seats = [None] * rules.seats
        self.button = None
        self.hand = None
        self.hid = 0
        self.aid = 0
        self.shown = {}
        # {seat: percent} while an all-in hand runs out, sent as the messages' "aie".
        self.equities = None
        self.record = None
        self.hands_played = 0
        self.bought_in = 0
        self.rake = 0
        self.log = []
        self.hero_seat = -1
        # The hero's open turn {"hid", "aid"} and whether the table waits to deal, for the control route.
        self.turn = None
        self.held = False
        self.timeouts = 0
        # "manualtb" commands the table did not take: no bank left, a second one, another turn or hand.
        self.refused_time_banks = 0
        self.open_turn = None
        # Tournament tables deal a sitting-out hero in: his blinds are posted and his turns folded.
        self.deals_sitting_out = False
        self.seat_bots(bot_count)

    # ----- seats

    def seat_bots(self, count):
        free = [s for s in range(self.rules.seats) if self.seats[s] is None]
        self.rng.shuffle(free)
        for index, seat in enumerate(sorted(free[:count])):
            name = self.session.bot_names[(seat + self.tid) % len(self.session.bot_names)]
            self.seats[seat] = Seat(name, 501 + seat, self.bot_buy_in(), time_bank=self.pace.time_bank_seconds)
            self.bought_in += self.seats[seat].stack

    def bot_buy_in(self):
        low, high = self.game["buyin"]
        steps = max(1, (high - low) // self.rules.big_blind)
        return low + self.rng.randint(steps // 2, steps) * self.rules.big_blind

    def seat_hero(self, stack):
        free = [s for s in range(self.rules.seats) if self.seats[s] is None]
        seat = free[len(free) // 2]
        self.seats[seat] = Seat(self.session.hero_name(), 1, stack, hero=True, time_bank=self.pace.time_bank_seconds)
        self.hero_seat = seat
        self.bought_in += stack

    def hero(self):
        return self.seats[self.hero_seat] if self.hero_seat >= 0 else None

    # ----- the conversation

    def post(self, action, params):
        """A command of the client for this table (any thread)."""
        self.inbox.put((action, params or {}))

    def send(self, address, tags, payload):
        self.double.send_to_client(address, {"tags": tags, "payLoad": payload}, self.client)

    def run(self):
        try:
            if self.greet():
                self.play()
        finally:
            self.closed = True

    def greet(self):
        greeting = {"instance": self.instance, "tid": self.tid, "tabletype": self.table_type, "refid": self.game["id"]}
        greeting.update(self.seating.get("greeting", {}))
        self.send(self.table_address, ["hello", "init"], greeting)
        if not self.wait_for(lambda action, _: action == "hello"):
            return False
        reply = {"instance": self.instance, "tid": self.tid, "refid": greeting["refid"]}
        self.send(self.table_address, ["hello", "ok"], reply)
        return self.buy_in()

    def buy_in(self):
        low, high = self.game["buyin"]
        self.send(self.table_address, ["onestep", "buyin"],
                  {"instance": self.instance, "tid": self.tid, "tickets": [], "realbuyrange": [low, high]})
        amounts = []
        if not self.wait_for(lambda action, params: action == "onestep" and not amounts.append(params)):
            return False
        amount = amounts[0].get("amount")
        amount = amount if isinstance(amount, int) else high
        stack = max(low, min(high, amount))
        self.seat_hero(stack)
        self.pay_in(stack)
        return True

    def is_cash(self):
        return "tournament" not in self.game

    def pay_in(self, cents):
        """A cash table's buy-in or top-up comes off the hero's balance and the new one is pushed; one that the
        balance does not cover leaves it as it is."""
        if self.is_cash() and cents > 0 and self.session.charge(cents) is not None:
            lobby_lists.push_balance(self.double, self.client)

    def cash_out(self, hero):
        """The stack the hero leaves a cash table with goes back to his balance, and the new one is pushed."""
        if self.is_cash() and hero and hero.stack > 0:
            self.session.credit(hero.stack)
            lobby_lists.push_balance(self.double, self.client)

    def wait_for(self, wanted, seconds=None, until=None):
        """Handles the client's commands until one is wanted (True), the time runs out or the table closes.
        `until` gives the monotonic deadline afresh at every poll, for a turn that may be extended."""
        if until is None and seconds is not None:
            deadline = time.monotonic() + seconds
            until = lambda: deadline  # noqa: E731
        while not self.closed:
            left = POLL_S if until is None else min(POLL_S, until() - time.monotonic())
            if left <= 0:
                return False
            try:
                action, params = self.inbox.get(timeout=left)
            except queue.Empty:
                continue
            if self.handle(action, params):
                continue
            if wanted(action, params):
                return True
        return False

    def pause(self, seconds):
        if seconds > 0:
            self.wait_for(lambda *_: False, seconds)

    def handle(self, action, params):
        """Commands valid at any time; True when handled."""
        hero = self.hero()
        if action == "leave":
            self.cash_out(hero)
            self.closed = True
            return True
        if action == "manualtb" and hero:
            self.use_time_bank(params)
            return True
        if action == "sitout" and hero:
            mode = params.get("sitoutmode", 1)
            self.sit_out(hero, mode if isinstance(mode, int) else 1)
            return True
        if action == "sitin" and hero:
            hero.sit_out_next = False
            hero.sitting_in = hero.sitting_out or hero.sitting_in
            hero.sitting_out = False
            self.send(self.table_address, ["sitin", "ok"], {"instance": self.instance, "sitoutmode": 0})
            return True
        if action == "buyin" and hero:
            amount = params.get("amount")
            if isinstance(amount, int) and amount > 0:
                hero.top_up += amount
                self.apply_top_up(hero)
            return True
        return False

    def sit_out(self, hero, mode):
        if self.hand and self.hero_seat in self.hand.players:
            hero.sit_out_next = True
        else:
            hero.sitting_out = True
            hero.sitting_in = False
        self.send(self.table_address, ["sitout", "ok"], {"instance": self.instance, "sitoutmode": mode})

    def apply_top_up(self, hero):
        if self.hand and self.hero_seat in self.hand.players:
            return
        high = self.game["buyin"][1]
        amount = max(0, min(hero.top_up, high - hero.stack))
        hero.stack += amount
        self.bought_in += amount
        hero.top_up = 0
        self.pay_in(amount)

    # ----- hands

    def play(self):
        while not self.closed:
            self.session.wait_for_deal(self)
            if self.closed:
                return
            if not self.start_hand():
                self.pause(1.0)
                continue
            self.play_hand()
            if not self.after_hand():
                return
            self.pause(self.next_hand_pause())

    def next_hand_pause(self):
        return self.pace.between_hands()

    def after_hand(self):
        """False once the table has nothing more to deal (a cash table deals on)."""
        return True

    def dealt_seats(self):
        return {s: seat.stack for s, seat in enumerate(self.seats)
                if seat is not None and (self.deals_sitting_out or not seat.sitting_out) and seat.stack > 0}

    def before_hand(self):
        """Bots that went broke or short buy in again; the hero's top-up and sit-out take effect."""
        for seat in self.seats:
            if seat is None:
                continue
            if seat.hero:
                if seat.sit_out_next:
                    seat.sitting_out, seat.sit_out_next, seat.sitting_in = True, False, False
                self.apply_top_up(seat)
                if seat.stack == 0 and not seat.sitting_out:
                    self.hero_broke(seat)
                continue
            if seat.stack < self.game["buyin"][0] // 2:
                added = self.bot_buy_in() - seat.stack
                seat.stack += added
                self.bought_in += added

    def hero_broke(self, hero):
        hero.sitting_out = True
        self.send(self.table_address, ["lowstack"], {"instance": self.instance, "tid": self.tid,
                                                     "buyrange": list(self.game["buyin"])})

    def new_deck(self):
        return deck.shuffled(self.rng)

    def next_button(self, dealt):
        seats = sorted(dealt)
        if self.button is None:
            return seats[self.rng.randrange(len(seats))]
        later = [s for s in seats if s > self.button]
        return later[0] if later else seats[0]

    def start_hand(self):
        self.before_hand()
        dealt = self.dealt_seats()
        if len(dealt) < 2:
            return False
        self.button = self.next_button(dealt)
        self.hid = self.session.next_hand_id()
        self.aid = 0
        self.shown = {}
        self.equities = None
        for seat in self.seats:
            if seat is not None:
                seat.sitting_in = False
        self.hand = rules_of_hand.Hand(self.rules, dealt, self.button, self.new_deck())
        self.record = history.HandRecord(self.hid, self.session.hero_name(), self.game, self.rules, self.button,
                                         {s: (self.seats[s].name, self.seats[s].avatar, stack)
                                          for s, stack in dealt.items()})
        with self.lock:
            self.log.append({"hid": self.hid, "start": self.stacks(), "boughtIn": self.bought_in})
        return True

    def play_hand(self):
        hand = self.hand
        self.hand_message("init")
        antes = hand.post_antes()
        if antes:
            self.hand_message("antes")
        small, big = hand.post_blinds()
        self.record.blind("postsb", small, hand.players[small].bet, hand.players[small].all_in)
        self.record.blind("postbb", big, hand.players[big].bet, hand.players[big].all_in)
        moves = [[antes.get(s, 0) for s in range(self.rules.seats)]] if antes else []
        self.hand_message("blinds", [moves, small, big])
        hand.deal_hole_cards()
        for seat in hand.after(self.button):
            self.record.hole_cards(seat, hand.players[seat].hole, seat == self.hero_seat)
        self.record.street("preflop")
        self.hand_message("deal")
        while not self.closed:
            self.betting_round()
            if self.closed or self.hand is None:
                return
            moves = hand.end_round()
            self.record_refunds()
            if len(hand.live()) < 2:
                self.finish(moves)
                return
            if hand.street == rules_of_hand.RIVER:
                self.show_cards(moves)
                self.finish(None)
                return
            if hand.betting_over():
                self.run_out(moves)
                return
            self.deal_street(moves)

    def record_refunds(self):
        for seat, amount in self.hand.refunds.items():
            self.record.refund(seat, amount)
        self.hand.refunds = {}

    def deal_street(self, moves):
        street = self.hand.deal_street()
        if self.equities is not None:
            self.weigh_run_outs()
        self.record.street(STREET_NAMES[street], self.hand.board[-3:] if street == rules_of_hand.FLOP else self.hand.board[-1:])
        self.hand_message(STREET_TAGS[street], [moves, 0, 1000])
        self.pause(self.pace.street())

    def run_out(self, moves):
        """Everyone is all in but one at most: the cards show with every seat's equity, the board is dealt to
        the river."""
        self.weigh_run_outs()
        self.show_cards(moves)
        while self.hand.street < rules_of_hand.RIVER:
            self.pause(self.pace.run_out())
            self.deal_street([[0] * self.rules.seats])
        self.equities = None
        self.finish(None)

    def weigh_run_outs(self):
        hand = self.hand
        holes = {s: hand.players[s].hole for s in hand.showdown_seats()}
        self.equities = equity.equities(self.rules.variant, holes, hand.board, self.rng)

    def show_cards(self, moves):
        self.shown = {s: self.hand.players[s].hole for s in self.hand.showdown_seats()}
        self.record.showdown(self.shown)
        self.hand_message("showcards", [moves])
        self.pause(self.pace.street())

    def betting_round(self):
        hand = self.hand
        while not self.closed:
            seat = hand.to_act()
            if seat is None:
                return
            options = hand.options(seat)
            if seat == self.hero_seat:
                action, amount = self.hero_turn(options)
            else:
                self.hand_message("pturn", [seat, self.pace.turn_seconds, 0])
                self.pause(self.pace.think(self.rng))
                action, amount = self.bot_choice(seat, options)
            before = hand.players[seat].bet
            done = hand.act(seat, action, amount)
            if done is None:
                done = hand.act(seat, "check" if options["check"] else "fold")
            kind, bet = done
            self.record.action(seat, action, bet - before, hand.players[seat].all_in)
            self.hand_message("act", [seat, kind, bet])
            if seat == self.hero_seat and kind == rules_of_hand.FOLD and self.leaves_on_fold():
                self.leave_hand()
                return

    def leaves_on_fold(self):
        """Whether the hero's fold takes him out of the table's hand at once (fast cash)."""
        return False

    def leave_hand(self):
        """The hero folded away: the hand ends for this table without him (fast cash overrides it)."""

    def bot_choice(self, seat, options):
        hand = self.hand
        opponents = len(hand.live()) - 1
        return bots.decide(self.rng, hand.players[seat].hole, hand.board, opponents, self.rules.variant, options,
                           hand.pot_total(), self.rules.big_blind)

    def allowed_list(self, options):
        allowed = [[0]]
        if options["check"]:
            allowed.append([1])
        if options["call"] is not None:
            allowed.append([2, options["call"]])
        if options["raise"] is not None:
            minimum, maximum = options["raise"]
            allowed.append([3, minimum, maximum, options["presets"]])
        return allowed

    def hero_turn(self, options):
        """The hero's command for this turn, or the server's check or fold when his time ran out."""
        hero = self.hero()
        if hero.sitting_out:
            return ("check", 0) if options["check"] else ("fold", 0)
        allowed = self.allowed_list(options)
        self.hand_message("pturn", [self.hero_seat, self.pace.turn_seconds, 0, allowed])
        turn = HeroTurn(self.hid, self.aid, time.monotonic() + self.pace.turn_seconds, allowed)
        chosen = []
        with self.lock:
            # What the hero may do, for tests that check the amounts he sends against his range.
            self.turn = {"hid": turn.hid, "aid": turn.aid, "bet": self.hand.players[self.hero_seat].bet,
                         "call": options["call"], "raise": options["raise"] and list(options["raise"]),
                         "presets": options["presets"], "bigBlind": self.rules.big_blind, "timeBank": 0}
        if hero.time_bank > 0:
            self.hand_message("manualtb")
        self.open_turn = turn

        def answered(action, params):
            if action not in HAND_ACTIONS or params.get("hid") != turn.hid or params.get("aid") != turn.aid:
                return False
            cost = params.get("cost")
            chosen.append((action, cost if isinstance(cost, int) else 0))
            return True
        answered_in_time = self.wait_for(answered, until=lambda: turn.deadline)
        self.open_turn = None
        with self.lock:
            self.turn = None
        if answered_in_time:
            # What he left of his bank stays in it.
            hero.time_bank += min(turn.banked, max(0, int(turn.deadline - time.monotonic())))
            return chosen[0]
        if self.closed:
            return "fold", 0
        # Timed out: the server acts for him and sits him out from the next hand.
        hero.sit_out_next = True
        self.timeouts += 1
        self.send(self.table_address, ["sitout", "ok"], {"instance": self.instance, "sitoutmode": 1})
        return ("check", 0) if options["check"] else ("fold", 0)

    def use_time_bank(self, params):
        """The hero's "manualtb": his whole bank is added to his open turn, told by a time-bank "pturn" whose
        seconds are all he has left; the hand actions then answer that pturn's action id. A second request
        finds the bank empty."""
        hero = self.hero()
        turn = self.open_turn
        if turn is None or hero.time_bank <= 0 or params.get("hid") != turn.hid or params.get("aid") != turn.aid:
            self.refused_time_banks += 1
            return
        turn.banked = hero.time_bank
        hero.time_bank = 0
        seconds = max(0, math.ceil(turn.deadline - time.monotonic())) + turn.banked
        self.hand_message("pturn", [self.hero_seat, seconds, 1, turn.allowed])
        turn.aid = self.aid
        turn.deadline = time.monotonic() + seconds
        with self.lock:
            self.turn.update({"aid": turn.aid, "timeBank": seconds})

    def finish(self, moves):
        hand = self.hand
        results = hand.settle()
        self.record.wins(results["winners"], results["total"], results["rake"])
        winners = sorted({s for paid in results["winners"] for s, _ in paid})
        texts = [[s, ranking.describe(results["values"][s][0])] for s in winners if s in results["values"]]
        best_cards = [[s, deck.joined(results["values"][s][1])] for s in winners if s in results["values"]]
        self.hand_message("finished", [[results["total"] - results["rake"], results["rake"]],
                                       sorted(self.shown), results["winners"],
                                       moves or [[0] * self.rules.seats], [0] * self.rules.seats, texts, best_cards])
        for s, player in hand.players.items():
            self.seats[s].stack = player.stack
        self.rake += results["rake"]
        self.hands_played += 1
        self.record.store(self.double)
        with self.lock:
            self.log[-1].update({"end": self.stacks(), "rake": results["rake"], "winners": results["winners"],
                                 "board": deck.joined(hand.board)})
            del self.log[:-200]
        self.hand = None

    # ----- the table protocol's bodies

    def stacks(self):
        return [None if seat is None else seat.stack for seat in self.seats]

    def status_of(self, s):
        seat = self.seats[s]
        if seat is None:
            return 0
        # Also while a tournament table deals him in: the client offers his sit-in on this status alone.
        if seat.sitting_out:
            return 4
        player = self.hand.players.get(s) if self.hand else None
        if player is None:
            return 5
        if player.folded:
            return 3
        return 2 if player.all_in else 1

    def compact_state(self):
        hand = self.hand
        n = self.rules.seats
        players = hand.players if hand else {}
        stacks = [players[s].stack if s in players else (seat.stack if seat else 0)
                  for s, seat in enumerate(self.seats)]
        bets = [players[s].bet if s in players else 0 for s in range(n)]
        # At the end the pots stay as they were settled: the client moves
        # their chips to the winners a moment after "finished".
        finished = hand is not None and hand.street == rules_of_hand.SHOWDOWN
        settled = hand.results["pots"] if finished else (hand.pots(swept_only=True) if hand else [])
        pots = [[p.amount, p.rake] for p in settled if p.amount > 0]
        shown = "|".join(deck.joined(self.shown.get(s, [])) for s in range(n))
        return ["|".join(seat.name if seat else "" for seat in self.seats),
                [self.status_of(s) for s in range(n)], stacks, bets, pots,
                shown if self.shown else "", "", deck.joined(hand.board) if hand else "",
                self.button if self.button is not None else 0, self.aid, self.table_type, 0, self.rules.variant,
                hand.street if hand else 0, [seat.avatar if seat else 0 for seat in self.seats],
                self.rules.big_blind, [0] * n, self.rules.small_blind]

    def private_state(self):
        private = [self.instance, self.hero_seat, 0]
        player = self.hand.players.get(self.hero_seat) if self.hand else None
        if player is not None and player.hole and not player.folded:
            value = ranking.best(self.rules.variant, player.hole, self.hand.board)[0]
            private += [deck.joined(player.hole), ranking.describe(value)]
        return private

    def hand_message(self, tag, data=None):
        self.aid += 1
        payload = {"instance": self.instance, "hid": self.hid, "tid": self.tid, "p": self.private_state(),
                   "c": self.compact_state()}
        if data is not None:
            payload["d"] = data
        if self.equities is not None:
            payload["aie"] = [self.equities.get(s) for s in range(self.rules.seats)]
        self.send(self.hand_address, [tag], payload)

    def snapshot(self):
        """What the control route shows of the table."""
        with self.lock:
            return {"tid": self.tid, "instance": self.instance, "game": self.game["id"], "hid": self.hid,
                    "handsPlayed": self.hands_played, "heroSeat": self.hero_seat, "closed": self.closed,
                    "inHand": self.hand is not None, "turn": self.turn, "held": self.held,
                    "timeouts": self.timeouts, "refusedTimeBanks": self.refused_time_banks,
                    "timeBanks": [seat.time_bank if seat else None for seat in self.seats],
                    "names": [seat.name if seat else None for seat in self.seats], "stacks": self.stacks(),
                    "boughtIn": self.bought_in, "rake": self.rake, "hands": list(self.log)}
