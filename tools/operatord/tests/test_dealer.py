"""The dealer's hand rules and a dealer table's conversation, without prosody."""

import os
import random
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dealer_fixture  # noqa: E402
import identities  # noqa: E402
import lobby_lists  # noqa: E402
import operatord  # noqa: E402
from dealer import cards  # noqa: E402
from dealer import hooks  # noqa: E402
from dealer import game  # noqa: E402
from dealer import jackpot  # noqa: E402

RULES = game.Rules(6, 50, 100, rake_percent=5, rake_cap=300)


def stacked_deck(holes, board, seats_in_deal_order):
    """A deck that deals these hole cards (by seat) and this board; the deck is dealt from its end."""
    dealt = []
    for round_index in range(len(holes[seats_in_deal_order[0]])):
        dealt += [holes[seat][round_index] for seat in seats_in_deal_order]
    board_cards = cards.split(board)
    dealt += ["2c", *board_cards[:3], "2d", board_cards[3], "2h", board_cards[4]]
    used = set(dealt)
    rest = [c for c in cards.DECK if c not in used]
    return rest + list(reversed(dealt))


def play(hand, actions):
    for seat, action, amount in actions:
        if hand.to_act() is None:
            hand.end_round()
            hand.deal_street()
        assert hand.to_act() == seat, (hand.to_act(), seat)
        assert hand.act(seat, action, amount) is not None, (seat, action, amount)


class HandRulesTest(unittest.TestCase):
    def test_three_all_ins_make_side_pots_that_the_best_eligible_hands_win(self):
        holes = {0: ["ah", "ad"], 1: ["kh", "kd"], 2: ["qh", "qd"], 3: ["7s", "2s"]}
        hand = game.Hand(RULES, {0: 1000, 1: 3000, 2: 6000, 3: 10000}, 3, stacked_deck(holes, "3c8d9h4sjc", [0, 1, 2, 3]))
        hand.post_blinds()
        hand.deal_hole_cards()
        self.assertEqual(hand.players[0].hole, ["ah", "ad"])
        play(hand, [(2, "bet", 6000), (3, "call", 0), (0, "call", 0), (1, "call", 0)])
        self.assertIsNone(hand.to_act())
        moves = hand.end_round()
        self.assertTrue(hand.betting_over())
        pots = hand.pots()
        self.assertEqual([p.amount for p in pots], [4000, 6000, 6000])
        self.assertEqual([sorted(p.eligible) for p in pots], [[0, 1, 2, 3], [1, 2, 3], [2, 3]])
        self.assertEqual(moves, [[1000, 1000, 1000, 1000, 0, 0], [0, 2000, 2000, 2000, 0, 0],
                                 [0, 0, 3000, 3000, 0, 0]])
        # Seat 3's excess over seat 2's all-in went back to it.
        self.assertEqual(hand.players[3].stack, 4000)
        while hand.street < game.RIVER:
            hand.deal_street()
        results = hand.settle()
        self.assertEqual(results["rake"], 300)
        self.assertEqual(results["winners"], [[[0, 3700]], [[1, 6000]], [[2, 6000]]])
        self.assertEqual(sum(p.stack for p in hand.players.values()) + results["rake"], 20000)

    def test_a_split_pot_gives_the_odd_chip_to_the_first_winner_after_the_button(self):
        rules = game.Rules(6, 25, 50, rake_percent=0)
        holes = {1: ["ah", "2d"], 2: ["as", "3d"], 4: ["7c", "7d"]}
        hand = game.Hand(rules, {1: 5000, 2: 5000, 4: 5000}, 4, stacked_deck(holes, "kckdkhqsqc", [1, 2, 4]))
        hand.post_blinds()
        hand.deal_hole_cards()
        # Seat 4 folds after putting in a blind's worth: 225 to share between two.
        play(hand, [(4, "call", 0), (1, "call", 0), (2, "bet", 25), (4, "fold", 0), (1, "call", 0)])
        hand.end_round()
        for _ in range(3):
            hand.deal_street()
        results = hand.settle()
        self.assertEqual(results["total"], 250)
        self.assertEqual(results["winners"], [[[1, 125], [2, 125]]])

    def test_minimum_raises_and_an_all_in_short_of_one_does_not_reopen_the_betting(self):
        hand = game.Hand(RULES, {0: 10000, 1: 10000, 2: 450, 3: 10000}, 3, cards.DECK)
        hand.post_blinds()
        self.assertEqual(hand.options(2)["raise"], (200, 450))
        hand.act(2, "call", 0)
        self.assertEqual(hand.options(3)["raise"], (200, 10000))
        hand.act(3, "bet", 300)
        # Raised by 200 to 300: the next raise is to 500 at least.
        self.assertEqual(hand.options(0)["raise"], (450, 9950))
        hand.act(0, "call", 0)
        hand.act(1, "call", 0)
        # Seat 2 goes all in to 450: 150 more, short of a full raise.
        self.assertEqual(hand.options(2)["call"], 200)
        hand.act(2, "bet", 350)
        self.assertEqual(hand.players[2].bet, 450)
        self.assertEqual(hand.to_act(), 3)
        self.assertIsNone(hand.options(3)["raise"], "seat 3 acted on the last full raise: call or fold")
        self.assertEqual(hand.options(3)["call"], 150)

    def test_heads_up_the_button_posts_the_small_blind_and_acts_first_before_the_flop_only(self):
        hand = game.Hand(RULES, {1: 5000, 4: 5000}, 4, cards.DECK)
        self.assertEqual(hand.post_blinds(), (4, 1))
        self.assertEqual(hand.to_act(), 4)
        hand.act(4, "call", 0)
        self.assertEqual(hand.to_act(), 1)
        hand.act(1, "check", 0)
        self.assertIsNone(hand.to_act())
        hand.end_round()
        hand.deal_street()
        self.assertEqual(hand.to_act(), 1)

    def test_pot_limit_caps_a_raise_at_the_pot(self):
        rules = game.Rules(6, 50, 100, variant=1, pot_limit=True)
        hand = game.Hand(rules, {0: 10000, 1: 10000, 2: 10000}, 0, cards.DECK)
        hand.post_blinds()
        # 100 to call, then the pot of 250 on top: 350 in all.
        self.assertEqual(hand.options(0)["raise"], (200, 350))
        hand.act(0, "bet", 5000)
        self.assertEqual(hand.players[0].bet, 350)

    def test_no_flop_no_rake_and_an_uncalled_bet_goes_back(self):
        hand = game.Hand(RULES, {0: 10000, 1: 10000, 2: 10000}, 0, cards.DECK)
        hand.post_blinds()
        play(hand, [(0, "bet", 1000), (1, "fold", 0), (2, "fold", 0)])
        hand.end_round()
        results = hand.settle()
        self.assertEqual(results["rake"], 0)
        self.assertEqual(hand.refunds, {0: 900})
        self.assertEqual(results["winners"], [[[0, 250]]])
        self.assertEqual(hand.players[0].stack, 10150)


def answering_hero(policy):
    """A hero that answers each of his turns through the table with the policy's (action, cost)."""
    tables = []

    def hero(double, from_jid, body):
        payload = body["payLoad"]
        if body["tags"] != ["pturn"] or payload["d"][0] != payload["p"][1] or not tables:
            return
        allowed = {entry[0]: entry for entry in payload["d"][3]}
        action, cost = policy(allowed, payload)
        tables[0].post(action, {"hid": payload["hid"], "aid": payload["c"][9], "cost": cost})
    return hero, tables


def calling_station(allowed, payload):
    if 1 in allowed:
        return ("bet", allowed[3][1]) if 3 in allowed and payload["hid"] % 3 == 0 else ("check", 0)
    return ("call", allowed[2][1]) if 2 in allowed else ("fold", 0)


class HeroNameTest(unittest.TestCase):
    """The hero sits under the alias the client's profile holds, so that it knows its own seat."""

    def test_the_hero_takes_the_profile_s_alias(self):
        served = operatord.DEFAULT_PAYLOADS["getplayerprofile"]
        cases = [
            ("the served profile", {"getplayerprofile": served}, None, "RiverMara"),
            ("the identity state's", {"getplayerprofile": served}, {"alias": "Renamed"}, "Renamed"),
            ("a profile reply without one", {"getplayerprofile": {}}, None, "hero"),
            ("no profile reply", {}, None, "hero"),
        ]
        for label, payloads, profile, expected in cases:
            with self.subTest(label):
                double = dealer_fixture.FakeDouble()
                double.payloads = payloads
                if profile is not None:
                    state = identities._state(double)
                    state["enabled"] = True
                    state["profile"].update(profile)
                self.assertEqual(hooks.Session(double).hero_name(), expected)

    def test_the_hero_s_seat_and_stored_hand_carry_the_alias(self):
        double = dealer_fixture.FakeDouble()
        double.payloads = {"getplayerprofile": operatord.DEFAULT_PAYLOADS["getplayerprofile"]}
        table = dealer_fixture.open_table(double)
        started = double.wait(lambda d: d.bodies("finished"), 30)
        table.post("leave", {})
        table.join(5)
        self.assertTrue(started)
        names = double.bodies("init")[0]["payLoad"]["c"][0].split("|")
        self.assertIn("RiverMara", names)
        self.assertNotIn("hero", names)


class DealerTableTest(unittest.TestCase):
    def run_table(self, seed, hands, game_id=101, policy=calling_station):
        hero, tables = answering_hero(policy)
        double = dealer_fixture.FakeDouble(seed=seed, hero=hero)
        tables.append(dealer_fixture.open_table(double, game_id))
        finished = double.wait(lambda d: len(d.bodies("finished")) >= hands, 60)
        tables[0].post("leave", {})
        tables[0].join(5)
        self.assertTrue(finished)
        return double, tables[0]

    def test_hands_follow_the_protocol_and_conserve_the_chips(self):
        double, table = self.run_table(11, 40)
        greeting = [b["tags"] for b in double.bodies()[:3]]
        self.assertEqual(greeting, [["hello", "init"], ["hello", "ok"], ["onestep", "buyin"]])
        hands = {}
        for body in double.bodies():
            payload = body["payLoad"]
            if "hid" in payload:
                hands.setdefault(payload["hid"], []).append(body)
        for hid, messages in list(hands.items())[:40]:
            with self.subTest(hid=hid):
                self.assertEqual([m["tags"][0] for m in messages[:3]], ["init", "blinds", "deal"])
                self.assertEqual(messages[-1]["tags"], ["finished"])
                self.assertEqual([m["payLoad"]["c"][9] for m in messages], list(range(1, len(messages) + 1)))
                self.assertTrue(all(len(m["payLoad"]["c"]) == 18 for m in messages))
                start = sum(messages[0]["payLoad"]["c"][2])
                end = messages[-1]["payLoad"]["c"][2]
                self.assertEqual(sum(end) + messages[-1]["payLoad"]["d"][0][1], start)
        for entry in table.snapshot()["hands"]:
            if "end" in entry:
                self.assertEqual(sum(s or 0 for s in entry["start"]), sum(s or 0 for s in entry["end"]) + entry["rake"])
        snapshot = table.snapshot()
        self.assertEqual(snapshot["boughtIn"] - snapshot["rake"], sum(s or 0 for s in snapshot["stacks"]))

    def test_the_buy_in_and_a_top_up_come_off_the_balance_and_the_stack_left_with_goes_back(self):
        double = dealer_fixture.FakeDouble(seed=11)
        # Held before its first hand, the hero's stack is what he bought.
        hooks.session_of(double).hold = True
        table = hooks.seat(double, {"instance": "cg000001", "game": 101, "client": "u1@localhost/client"})
        table.post("hello", {})
        table.post("onestep", {"amount": 5000})
        pushed = lambda d: [b["payLoad"]["balance"]["eur"] for b in d.bodies("notify")
                            if b["tags"] == ["notify", "balance"]]
        self.assertTrue(double.wait(lambda d: len(pushed(d)) >= 1))
        self.assertEqual(pushed(double), [100000 - 5000])
        table.post("buyin", {"amount": 500})
        self.assertTrue(double.wait(lambda d: len(pushed(d)) >= 2))
        self.assertEqual(pushed(double)[1], 100000 - 5500)
        table.post("leave", {})
        table.join(5)
        self.assertEqual(pushed(double), [100000 - 5000, 100000 - 5500, 100000])
        self.assertEqual(hooks.session_of(double).balance, 100000)

    def test_a_seed_repeats_the_session(self):
        first, _ = self.run_table(5, 8)
        second, _ = self.run_table(5, 8)
        strip = lambda double: [(b["tags"], b["payLoad"].get("c"), b["payLoad"].get("d")) for b in double.bodies()
                                if b["payLoad"].get("hid", 0) < 700009]
        self.assertEqual(strip(first), strip(second))

    def test_omaha_and_nine_seats_play(self):
        for game_id, seats, holes in ((103, 6, 8), (102, 9, 4)):
            with self.subTest(game=game_id):
                double, table = self.run_table(3, 5, game_id)
                deal = double.bodies("deal")[0]["payLoad"]
                self.assertEqual(len(deal["c"][1]), seats)
                self.assertEqual(len(deal["p"][3]), holes)
                self.assertEqual(deal["c"][12], 1 if game_id == 103 else 0)

    def test_a_turn_that_times_out_checks_or_folds_and_sits_the_hero_out(self):
        double = dealer_fixture.FakeDouble(seed=2, turn_seconds=1)
        table = dealer_fixture.open_table(double)
        self.assertTrue(double.wait(lambda d: d.bodies("sitout"), 30))
        acted = [b for b in double.bodies("act") if b["payLoad"]["d"][0] == table.hero_seat]
        self.assertIn(acted[0]["payLoad"]["d"][1], (game.FOLD, game.CHECK))
        self.assertEqual(double.bodies("sitout")[0]["payLoad"]["sitoutmode"], 1)
        # The next hand deals him out; "sitin" deals him in again.
        self.assertTrue(double.wait(lambda d: len(d.bodies("init")) >= 2, 30))
        self.assertEqual(double.bodies("init")[-1]["payLoad"]["c"][1][table.hero_seat], 4)
        table.post("sitin", {})
        self.assertTrue(double.wait(lambda d: d.bodies("sitin"), 60))
        inits = len(double.bodies("init"))
        self.assertTrue(double.wait(lambda d: len(d.bodies("init")) > inits, 30))
        self.assertEqual(double.bodies("init")[-1]["payLoad"]["c"][1][table.hero_seat], 1)
        table.post("leave", {})

    def test_a_command_for_another_turn_or_hand_is_not_taken(self):
        tables = []

        def hero(double, from_jid, body):
            payload = body["payLoad"]
            if body["tags"] != ["pturn"] or payload["d"][0] != payload["p"][1]:
                return
            aid, hid = payload["c"][9], payload["hid"]
            # A fold of an earlier turn and of another hand first: neither may count.
            tables[0].post("fold", {"hid": hid, "aid": aid - 1, "cost": 0})
            tables[0].post("fold", {"hid": hid + 1, "aid": aid, "cost": 0})
            allowed = {entry[0]: entry for entry in payload["d"][3]}
            action = ("check", 0) if 1 in allowed else ("call", allowed[2][1])
            tables[0].post(action[0], {"hid": hid, "aid": aid, "cost": action[1]})
        double = dealer_fixture.FakeDouble(seed=4, hero=hero)
        tables.append(dealer_fixture.open_table(double))
        self.assertTrue(double.wait(lambda d: len(d.bodies("finished")) >= 5, 30))
        tables[0].post("leave", {})
        acts = [b["payLoad"]["d"][1] for b in double.bodies("act") if b["payLoad"]["d"][0] == tables[0].hero_seat]
        self.assertTrue(acts)
        self.assertNotIn(game.FOLD, acts)
        self.assertFalse(double.bodies("sitout"), "the right command came in time")

    def test_each_hand_is_stored_for_the_replayer(self):
        double, table = self.run_table(8, 3)
        hands = double.replays.hands
        hid = double.bodies("finished")[0]["payLoad"]["hid"]
        record = hands[hid]
        self.assertEqual(record["screenName"], "hero")
        self.assertEqual(record["game"]["gameId"], 101)
        names = [a["action"] for a in record["actions"]]
        self.assertEqual(names[:2], ["postsb", "postbb"])
        self.assertIn("win", names)
        self.assertTrue(all(1 <= s["seat"] <= 6 for s in record["seats"]))
        won = sum(a["amount"] for a in record["actions"] if a["action"] == "win")
        self.assertEqual(won + record["game"]["rake"], record["game"]["pot"])


class TimeBankTest(unittest.TestCase):
    """The hero's "manualtb" at his first turn, on a one-second turn and a two-second bank."""

    TURN_SECONDS = 1
    BANK_SECONDS = 2

    def play_first_turn(self, bank, on_turn, on_bank_turn=None):
        """Plays until the hero's first action; `on_turn` (ids of his turn, ids of the last bot turn) and
        `on_bank_turn` (ids of the time-bank turn) give the commands he sends. Returns the hand messages up to
        his action, the seconds his turn lasted and the table."""
        tables, opened, bot_turn = [], [], []

        def hero(double, from_jid, body):
            payload = body["payLoad"]
            if not tables or "p" not in payload or opened and opened[0] == "done":
                return
            hero_seat = payload["p"][1]
            if body["tags"] == ["pturn"] and payload["d"][0] != hero_seat:
                bot_turn[:] = [{"hid": payload["hid"], "aid": payload["c"][9]}]
            elif body["tags"] == ["pturn"] and payload["d"][2] == 0:
                opened.append(time.monotonic())
                for action, params in on_turn({"hid": payload["hid"], "aid": payload["c"][9]}, bot_turn[:1]):
                    tables[0].post(action, params)
            elif body["tags"] == ["pturn"] and on_bank_turn:
                for action, params in on_bank_turn({"hid": payload["hid"], "aid": payload["c"][9]}):
                    tables[0].post(action, params)
            elif body["tags"] == ["act"] and payload["d"][0] == hero_seat and opened:
                opened[:] = ["done", time.monotonic() - opened[0]]
        double = dealer_fixture.FakeDouble(seed=4, hero=hero, turn_seconds=self.TURN_SECONDS, time_bank=bank)
        tables.append(dealer_fixture.open_table(double))
        self.assertTrue(double.wait(lambda d: opened[:1] == ["done"], 30))
        tables[0].post("leave", {})
        tables[0].join(5)
        messages = []
        for body in double.bodies():
            messages.append(body)
            if body["tags"] == ["act"] and body["payLoad"]["d"][0] == tables[0].hero_seat:
                break
        return messages, opened[1], tables[0]

    def test_the_bank_extends_only_his_own_current_turn_once(self):
        ask = lambda ids: ("manualtb", dict(ids))  # noqa: E731
        check_or_fold = lambda ids: [("check", dict(ids, cost=0)), ("fold", dict(ids, cost=0))]  # noqa: E731
        cases = [
            # name, bank, hero's commands at his turn, at his time-bank turn, extended, refused, timed out
            ("taken", 2, lambda turn, bot: [ask(turn)], None, True, 0, True),
            ("a second request", 2, lambda turn, bot: [ask(turn), ask(turn)], lambda bank: [ask(bank)],
             True, 2, True),
            ("an earlier action id", 2, lambda turn, bot: [ask(dict(turn, aid=turn["aid"] - 1))], None, False, 1,
             True),
            ("another hand", 2, lambda turn, bot: [ask(dict(turn, hid=turn["hid"] + 1))], None, False, 1, True),
            ("a bot's turn", 2, lambda turn, bot: [ask(ids) for ids in bot], None, False, 1, True),
            ("an empty bank", 0, lambda turn, bot: [ask(turn)], None, False, 1, True),
            ("answered in the bank", 2, lambda turn, bot: [ask(turn)], check_or_fold, True, 0, False),
        ]
        for name, bank, on_turn, on_bank_turn, extended, refused, timed_out in cases:
            with self.subTest(case=name):
                messages, lasted, table = self.play_first_turn(bank, on_turn, on_bank_turn)
                hero_turns = [m["payLoad"]["d"] for m in messages
                              if m["tags"] == ["pturn"] and m["payLoad"]["d"][0] == table.hero_seat]
                self.assertEqual([t[2] for t in hero_turns], [0, 1] if extended else [0])
                tags = [m["tags"][0] for m in messages]
                announced = tags.index("pturn", len(tags) - 1 - tags[::-1].index("deal"))
                self.assertEqual("manualtb" in tags, bank > 0)
                if bank:
                    # Announced right after his turn opens, so the client shows the button then.
                    hero_open = max(i for i, m in enumerate(messages) if m["tags"] == ["pturn"]
                                    and m["payLoad"]["d"][:3] == [table.hero_seat, self.TURN_SECONDS, 0])
                    self.assertEqual(tags[hero_open + 1], "manualtb")
                    self.assertLess(announced, hero_open + 1)
                snapshot = table.snapshot()
                self.assertEqual(snapshot["refusedTimeBanks"], refused)
                self.assertEqual(snapshot["timeouts"], 1 if timed_out else 0)
                if extended:
                    bank_turn = hero_turns[1]
                    self.assertEqual(bank_turn[1], self.TURN_SECONDS + bank, "what is left of the turn and the bank")
                    self.assertEqual(bank_turn[3], hero_turns[0][3], "the same actions stay allowed")
                if extended and timed_out:
                    self.assertGreater(lasted, self.TURN_SECONDS + bank - 0.5)
                    self.assertEqual(snapshot["timeBanks"][table.hero_seat], 0)
                if not extended:
                    self.assertLess(lasted, self.TURN_SECONDS + 0.9)
                    self.assertEqual(snapshot["timeBanks"][table.hero_seat], bank)
                if not timed_out:
                    self.assertGreaterEqual(snapshot["timeBanks"][table.hero_seat], bank - 1,
                                            "what he did not use stays in his bank")


class FastCashTableTest(unittest.TestCase):
    def test_a_fold_moves_the_hero_to_a_new_table_with_his_stack_and_new_opponents(self):
        def folder(allowed, payload):
            # Folds whenever he must pay, checks otherwise: most hands end in a move.
            return ("check", 0) if 1 in allowed else ("fold", 0)
        hero, tables = answering_hero(folder)
        double = dealer_fixture.FakeDouble(seed=6, hero=hero)
        tables.append(dealer_fixture.open_table(double, 201))
        table = tables[0]
        moved = double.wait(lambda d: len([b for b in d.bodies("hello") if b["tags"] == ["hello", "ok"]]) >= 4, 30)
        table.post("leave", {})
        table.join(5)
        self.assertTrue(moved)
        session = dealer_fixture.hooks.session_of(double)
        sent = list(double.sent)
        greetings = [(i, jid, b) for i, (jid, b) in enumerate(sent) if b["tags"] == ["hello", "ok"]]
        tids = [b["payLoad"]["tid"] for _, _, b in greetings]
        self.assertEqual(len(set(tids)), len(tids), "every move is a new table")
        checked = 0
        for index, jid, body in greetings[1:]:
            with self.subTest(tid=body["payLoad"]["tid"]):
                tid = body["payLoad"]["tid"]
                self.assertEqual(jid, "table-%d@poker.localhost" % tid)
                self.assertEqual(body["payLoad"]["instance"], "cg000001")
                self.assertIs(session.table_of(jid), table, "his commands reach the table at its new address")
                before = [(j, b) for j, b in sent[:index] if "hid" in b["payLoad"]]
                after = [(j, b) for j, b in sent[index:] if b["tags"] == ["init"]]
                if not after:
                    continue
                fold = before[-1][1]
                self.assertEqual(fold["tags"], ["act"])
                self.assertEqual(fold["payLoad"]["d"][:2], [table.hero_seat, game.FOLD])
                left_stack = fold["payLoad"]["c"][2][table.hero_seat]
                old_names = set(fold["payLoad"]["c"][0].split("|")) - {"", "hero"}
                init_jid, init = after[0]
                self.assertEqual(init_jid, "hand-%d@poker.localhost" % tid)
                self.assertEqual(init["payLoad"]["tid"], tid)
                self.assertEqual(init["payLoad"]["c"][2][table.hero_seat], left_stack)
                new_names = set(init["payLoad"]["c"][0].split("|")) - {"", "hero"}
                self.assertTrue(new_names and new_names != old_names, (old_names, new_names))
                checked += 1
        self.assertGreaterEqual(checked, 2)
        snapshot = table.snapshot()
        self.assertEqual(snapshot["boughtIn"] - snapshot["rake"], sum(s or 0 for s in snapshot["stacks"]))
        self.assertEqual(snapshot["tids"][1:], tids[1:])
        xp = [b["payLoad"] for b in double.bodies("lumora20") if b["tags"][1] == "xp"]
        self.assertEqual([p["count"] for p in xp[1:4]], [4, 5, 6], "a point a hand after the greeting's 3")
        inits = double.bodies("init")
        self.assertEqual({b["payLoad"]["c"][14][table.hero_seat] for b in inits}, {5001})


class SitAndGoTest(unittest.TestCase):
    def test_the_blinds_rise_and_the_tournament_plays_to_the_hero_s_end(self):
        def patient(allowed, payload):
            # Checks or folds, and goes all in with a pair: the blinds rise before he goes.
            cards_text = payload["p"][3]
            if cards_text[0] == cards_text[2] and 3 in allowed:
                return "bet", allowed[3][2]
            return ("check", 0) if 1 in allowed else ("fold", 0)
        hero, tables = answering_hero(patient)
        double = dealer_fixture.FakeDouble(seed=9, hero=hero)
        tables.append(dealer_fixture.open_sit_and_go(double))
        self.assertTrue(double.wait(lambda d: d.bodies("leave"), 60))
        tables[0].join(5)
        greeting = double.bodies()[0]["payLoad"]
        self.assertEqual((greeting["tabletype"], greeting["refid"], greeting["sngid"]), (2, 880001, 301))
        inits = double.bodies("init")
        self.assertTrue(all(sum(b["payLoad"]["c"][2]) == 6 * 150000 for b in inits), "no chips come or go")
        big_blinds = [b["payLoad"]["c"][15] for b in inits]
        self.assertEqual(big_blinds, sorted(big_blinds))
        self.assertGreater(len(inits), 6)
        self.assertGreater(big_blinds[-1], big_blinds[0])
        leave = double.bodies("leave")[0]["payLoad"]
        snapshot = tables[0].snapshot()
        hero_chips = snapshot["stacks"][snapshot["heroSeat"]]
        left = len([s for s in snapshot["stacks"] if s])
        if leave["errorcode"] == "TOURWIN":
            self.assertEqual((hero_chips, left, leave["phs"]), (6 * 150000, 1, ["1", "\u20ac19.50"]))
        else:
            self.assertEqual(leave["errorcode"], "TOURFINISH" if left == 1 else "ELIMINATED")
            self.assertEqual(hero_chips, 0)
            self.assertEqual(leave["phs"][0], str(left + 1))
        self.assertEqual(double.replays.hands[inits[0]["payLoad"]["hid"]]["game"]["tournamentType"], "SNG")

    def test_the_hero_s_place_and_prize_at_his_end(self):
        # (the stacks at the hand's start, at its end; the hero sits at seat 2): the "leave" it ends with.
        cases = [
            ([1500] * 6, [3000, 1500, 0, 1500, 1500, 1500], ["ELIMINATED", "6", "\u20ac0.00"]),
            ([0, 0, 900, 2000, 0, 6100], [0, 0, 0, 2900, 0, 6100], ["ELIMINATED", "3", "\u20ac0.00"]),
            # Two bust in one hand: the one who began it with more chips places higher.
            ([0, 0, 900, 600, 0, 7500], [0, 0, 0, 0, 0, 9000], ["TOURFINISH", "2", "\u20ac10.50"]),
            ([0, 0, 900, 1200, 0, 6900], [0, 0, 0, 0, 0, 9000], ["ELIMINATED", "3", "\u20ac0.00"]),
            ([0, 0, 4000, 0, 0, 5000], [0, 0, 9000, 0, 0, 0], ["TOURWIN", "1", "\u20ac19.50"]),
        ]
        for start, end, expected in cases:
            with self.subTest(start=start, end=end):
                double = dealer_fixture.FakeDouble()
                table = dealer_fixture.sit_and_go_at(double, start, end)
                self.assertFalse(table.after_hand())
                leave = double.bodies("leave")[0]["payLoad"]
                self.assertEqual([leave["errorcode"], *leave["phs"]], expected)


class JackpotTest(unittest.TestCase):
    def test_the_draw_weighs_the_multipliers_and_ends_on_the_drawn_one(self):
        rng = random.Random(11)
        counts = {}
        for _ in range(20000):
            details = jackpot.draw(rng, 100, True)
            order = details["eliminationOrder"]
            self.assertEqual(sorted(order), list(range(len(jackpot.MULTIPLIERS))))
            self.assertEqual(details["totalPrizes"], details["modeList"][order[-1]])
            counts[order[-1]] = counts.get(order[-1], 0) + 1
        # Each multiplier comes up about as often as its chances say (within four standard deviations).
        for index, (_, chances) in enumerate(jackpot.MULTIPLIERS):
            expected = 20000 * chances / 10000.0
            self.assertLess(abs(counts.get(index, 0) - expected), 4 * (expected ** 0.5) + 2, index)

    def test_a_mode_s_prizes(self):
        cases = [
            (2, [(1, 200)]),
            (10, [(1, 1000)]),
            (25, [(1, 2000), (2, 300), (3, 200)]),
            (1000, [(1, 80000), (2, 12000), (3, 8000)]),
        ]
        for multiplier, places in cases:
            with self.subTest(multiplier=multiplier):
                table = jackpot.prize_table(100, multiplier)
                self.assertEqual(table["value"], 100 * multiplier)
                self.assertEqual([(e["first"], e["prize"]["value"]) for e in table["prizes"]], places)
                self.assertEqual(sum(e["prize"]["value"] for e in table["prizes"]), table["value"])

    def test_the_game_greets_with_its_draw_and_plays_to_the_hero_s_end(self):
        hero, tables = answering_hero(calling_station)
        double = dealer_fixture.FakeDouble(seed=4, hero=hero)
        tables.append(dealer_fixture.open_jackpot(double))
        self.assertTrue(double.wait(lambda d: d.bodies("leave"), 60))
        tables[0].join(5)
        greeting = double.bodies()[0]["payLoad"]
        self.assertEqual((greeting["tabletype"], greeting["refid"], greeting["sngid"]), (3, 890001, 401))
        self.assertTrue(greeting["lotteryactive"])
        details = greeting["lotteryDetails"]
        self.assertEqual(len(details["modeList"]), len(details["eliminationOrder"]))
        inits = double.bodies("init")
        self.assertTrue(all(sum(b["payLoad"]["c"][2]) == 3 * 50000 for b in inits), "no chips come or go")
        self.assertEqual(len(inits[0]["payLoad"]["c"][1]), 3)
        big_blinds = [b["payLoad"]["c"][15] for b in inits]
        self.assertEqual(big_blinds[:4], [2000, 2000, 2000, 3000][:len(big_blinds)])
        snapshot = tables[0].snapshot()
        leave = double.bodies("leave")[0]["payLoad"]
        place = int(leave["phs"][0])
        paid = {e["first"]: e["prize"]["value"] for e in details["totalPrizes"]["prizes"]}
        code = "TOURWIN" if place == 1 else ("TOURFINISH" if place in paid else "ELIMINATED")
        self.assertEqual(leave["errorcode"], code)
        self.assertEqual(leave["phs"][1], "\u20ac%.2f" % (paid.get(place, 0) / 100.0))
        self.assertEqual(snapshot["prizePool"], details["totalPrizes"]["value"])
        self.assertEqual(double.replays.hands[inits[0]["payLoad"]["hid"]]["game"]["tournamentType"], "JPSNG")

    def test_with_the_promotions_the_first_hand_brings_the_token_wheel_s_step_for_the_instance(self):
        for promotions_on in (True, False):
            hero, tables = answering_hero(calling_station)
            double = dealer_fixture.FakeDouble(seed=4, hero=hero)
            double.options.promotions = promotions_on
            tables.append(dealer_fixture.open_jackpot(double))
            self.assertTrue(double.wait(lambda d: d.bodies("leave"), 60))
            tables[0].join(5)
            steps = [(sender, body) for sender, body in double.sent if body["tags"] == ["campaignUpdate"]]
            if not promotions_on:
                self.assertEqual(steps, [])
                continue
            self.assertEqual(len(steps), 1)
            sender, body = steps[0]
            self.assertEqual(sender, "promogame@poker.localhost")
            self.assertEqual(body["payLoad"]["tridora21"]["customData"]["instance"], "jp000001")
            tags = [b["tags"] for _, b in double.sent]
            step = tags.index(["campaignUpdate"])
            # After the first hand, before the game's end (here at that hand).
            self.assertLess(tags.index(["finished"]), step)
            self.assertLess(step, tags.index(["leave"]))


def offer_answering_hero(choices):
    """A hero who answers each open offer of extra draws with the next of the choices (params of "jpsngextra",
    None: no answer) and plays his turns as a calling station."""
    hero, tables = answering_hero(calling_station)
    left = list(choices)

    def answering(double, from_jid, body):
        payload = body["payLoad"]
        offered = body["tags"] == ["hello", "init"] or (body["tags"] == ["notify", "tour"] and
                                                         payload.get("type") == "jpsngextra")
        if offered and payload["lotteryDetails"]["extraAvailable"] and left:
            choice = left.pop(0)
            # The greeting may come before the table is known to the test.
            table = hooks.session_of(double).table_of(from_jid)
            if choice is not None:
                table.post("jpsngextra", dict(choice, tid=payload.get("tid"), instance=payload["instance"]))
            return
        hero(double, from_jid, body)
    return answering, tables


BUY = {"extra": True, "buyInType": "real"}
DECLINE = {"extra": False, "buyInType": "real"}


def play_offer(test, choices, extra_seconds=300, tickets=None, balance=None):
    """A dealer jackpot game whose offer the hero answers with the choices, played to his end; the double and
    the tags of what it sent in order."""
    hero, tables = offer_answering_hero(choices)
    double = dealer_fixture.FakeDouble(seed=4, hero=hero, extra_seconds=extra_seconds)
    if tickets is not None:
        double.payloads["gettourtickets"] = {"tourtickets": tickets}
    if balance is not None:
        hooks.session_of(double).balance = balance
    tables.append(dealer_fixture.open_jackpot(double))
    test.assertTrue(double.wait(lambda d: d.bodies("leave"), 60), "the game is played to the hero's end")
    tables[0].join(5)
    return double, tables[0]


def order_of(double):
    """The tags sent, in order, with the type of a tournament notice."""
    return [b["tags"] + ([b["payLoad"]["type"]] if b["tags"] == ["notify", "tour"] else []) for _, b in double.sent]


def extra_draws(double):
    return [b["payLoad"]["lotteryDetails"] for b in double.bodies("notify")
            if b["tags"] == ["notify", "tour"] and b["payLoad"].get("type") == "jpsngextra"]


class JackpotExtraTest(unittest.TestCase):
    """The offer of extra draws after the jackpot's first draw, settled before the first hand."""

    def test_the_greeting_offers_the_extras_only_when_the_offer_has_seconds(self):
        for seconds, offered, times in [(10, True, 2), (0, False, 0)]:
            with self.subTest(seconds=seconds):
                details = jackpot.draw(random.Random(3), 100, True, seconds)
                self.assertEqual((details["extraAvailable"], details["extraScreenTime"],
                                  details["maximumExtraTimes"], details["maximumExtraMultiplier"],
                                  details["extraTimes"]), (offered, seconds, times, 1000, 0))

    def test_bought_extras_are_charged_drawn_and_added_to_the_prizes_up_to_the_maximum(self):
        double, table = play_offer(self, [BUY, BUY])
        draws = extra_draws(double)
        self.assertEqual([(d["extraTimes"], d["extraAvailable"]) for d in draws], [(1, True), (2, False)])
        snapshot = table.snapshot()
        drawn = [snapshot["multiplier"]] + snapshot["extras"]
        self.assertEqual(len(drawn), 3)
        for details, multiplier in zip(draws, drawn[1:]):
            order = details["eliminationOrder"]
            self.assertEqual(sorted(order), list(range(len(jackpot.MULTIPLIERS))))
            self.assertEqual(jackpot.MULTIPLIERS[order[-1]][0], multiplier, "the drawn mode comes last")
            for key in ("extraScreenTime", "maximumExtraTimes", "maximumExtraMultiplier", "modeList",
                        "totalIntroTime"):
                self.assertIn(key, details)
        self.assertEqual(draws[-1]["totalPrizes"]["value"], 100 * sum(drawn))
        self.assertEqual(sum(e["prize"]["value"] for e in draws[-1]["totalPrizes"]["prizes"]), 100 * sum(drawn))
        self.assertEqual(snapshot["prizePool"], 100 * sum(drawn))
        # Each extra is charged at the buy-in of 1.00 and the new balance pushed.
        pushed = [b["payLoad"]["balance"]["eur"] for b in double.bodies("notify") if b["tags"] == ["notify", "balance"]]
        self.assertEqual(pushed, [100000 - 100, 100000 - 200])
        self.assertEqual(snapshot["balance"], 100000 - 200)
        # The lists' next balance push says the same.
        lobby_lists.on_command(double, "lists@poker.localhost", "u1@localhost/client", {"action": "getcashgames"})
        self.assertEqual(double.bodies("notify")[-1]["payLoad"]["balance"]["eur"], 100000 - 200)
        self.assertEqual(replies(double, "jpsngextra"), ["ok", "ok"])
        order = order_of(double)
        self.assertLess(order.index(["notify", "tour", "jpsngextra"]), order.index(["init"]))
        self.assertLess(len(order) - 1 - order[::-1].index(["notify", "tour", "jpsngextra"]), order.index(["init"]),
                        "the first hand waits for the last draw")
        # The hero's end pays from the prizes of every draw.
        leave = double.bodies("leave")[0]["payLoad"]
        paid = {e["first"]: e["prize"]["value"] for e in draws[-1]["totalPrizes"]["prizes"]}
        self.assertEqual(leave["phs"][1], "\u20ac%.2f" % (paid.get(int(leave["phs"][0]), 0) / 100.0))

    def test_a_decline_or_a_refusal_ends_the_offer_and_the_game_starts(self):
        listed = [7009, "Jackpot 1.00", 4102444800, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000]
        used = [7010, "Jackpot 1.00", 4102444800, 100, {"trnids": [], "tags": ["jackpot"]}, "used", 1767000000]
        ticket = {"extra": True, "buyInType": "ticket"}
        cases = [
            # (the hero's answers, extra draws made, the answers, the balance at the end, tickets left)
            ("decline", [DECLINE], 0, ["ok"], 100000, None),
            ("buy then decline", [BUY, DECLINE], 1, ["ok", "ok"], 99900, None),
            ("too little cash", [BUY], 0, ["INSUFFICIENT_FUNDS"], 50, None),
            ("a listed ticket", [dict(ticket, ticketId=7009), DECLINE], 1, ["ok", "ok"], 100000, [7010]),
            ("an unknown ticket", [dict(ticket, ticketId=7001)], 0, ["EXTRA_NOT_ALLOWED"], 100000, [7009, 7010]),
            ("a used ticket", [dict(ticket, ticketId=7010)], 0, ["EXTRA_NOT_ALLOWED"], 100000, [7009, 7010]),
        ]
        for name, choices, draws, answers, balance, tickets_left in cases:
            with self.subTest(name):
                # The offer stays open for minutes: the game starts on the answer, not on the offer's end.
                double, table = play_offer(self, choices, tickets=[listed, used],
                                           balance=50 if balance == 50 else None)
                self.assertEqual(len(extra_draws(double)), draws)
                snapshot = table.snapshot()
                self.assertEqual(snapshot["extraAnswers"], answers)
                self.assertEqual(snapshot["balance"], balance)
                if answers[-1] != "ok":
                    errors = [b["payLoad"] for b in double.bodies("jpsngextra") if b["tags"][1] == "error"]
                    self.assertEqual([e["errorcode"] for e in errors], answers[-1:])
                    self.assertEqual(errors[0]["instance"], "jp000001")
                if tickets_left is not None:
                    left = double.payloads["gettourtickets"]["tourtickets"]
                    self.assertEqual([t[0] for t in left], tickets_left)
                self.assertGreater(snapshot["handsPlayed"], 0)

    def test_an_unanswered_offer_runs_out_and_a_late_or_extra_request_is_refused(self):
        double, table = play_offer(self, [None], extra_seconds=3)
        self.assertEqual(extra_draws(double), [])
        self.assertGreater(table.snapshot()["handsPlayed"], 0)
        # The offer is over once the game is on: a buy after it is refused.
        hero, tables = offer_answering_hero([BUY, BUY])
        double = dealer_fixture.FakeDouble(seed=4, hero=hero, extra_seconds=300)
        tables.append(dealer_fixture.open_jackpot(double))
        self.assertTrue(double.wait(lambda d: d.bodies("init"), 60))
        tables[0].post("jpsngextra", dict(BUY, instance="jp000001"))
        self.assertTrue(double.wait(lambda d: "error" in replies(d, "jpsngextra"), 20))
        self.assertTrue(double.wait(lambda d: d.bodies("leave"), 60))
        tables[0].join(5)
        self.assertEqual(tables[0].snapshot()["extraAnswers"], ["ok", "ok", "EXTRA_NOT_ALLOWED"])
        self.assertEqual(len(extra_draws(double)), 2)

    def test_a_held_table_refuses_a_buy_once_the_offer_s_time_is_over(self):
        hero, tables = offer_answering_hero([None])
        double = dealer_fixture.FakeDouble(seed=4, hero=hero, extra_seconds=300)
        hooks.session_of(double).control({"hold": True})
        tables.append(dealer_fixture.open_jackpot(double))
        self.assertTrue(double.wait(lambda d: tables[0].held, 20), "the table waits to deal")
        tables[0].post("jpsngextra", dict(BUY, instance="jp000001"))
        self.assertTrue(double.wait(lambda d: extra_draws(d), 20), "bought while the offer is open")
        # Its time over while the table is held: the offer's countdown has ended at the client too.
        tables[0].offer_deadline = 0
        tables[0].post("jpsngextra", dict(BUY, instance="jp000001"))
        self.assertTrue(double.wait(lambda d: "error" in replies(d, "jpsngextra"), 20))
        hooks.session_of(double).control({"hold": False})
        self.assertTrue(double.wait(lambda d: d.bodies("leave"), 60))
        tables[0].join(5)
        self.assertEqual(tables[0].snapshot()["extraAnswers"], ["ok", "EXTRA_NOT_ALLOWED"])
        self.assertEqual(tables[0].snapshot()["balance"], 100000 - 100)


def check_or_fold(allowed, payload):
    return ("check", 0) if 1 in allowed else ("fold", 0)


def all_in(allowed, payload):
    if 3 in allowed:
        return "bet", allowed[3][2]
    return ("call", 0) if 2 in allowed else ("check", 0)


def play_tournament(test, seed, policy, turn_seconds=15, trid=990001, offers=None):
    """The tournament to its end with a hero who greets every table that greets him and plays the policy
    (None: he does not answer); offers(table, payload) sees every tournament notice."""
    tables = []

    def hero(double, from_jid, body):
        if body["tags"] == ["hello", "init"] and tables:
            tables[0].post("hello", {})
            return
        payload = body["payLoad"]
        if body["tags"] == ["notify", "tour"] and offers and tables:
            offers(tables[0], payload)
            return
        if body["tags"] != ["pturn"] or payload["d"][0] != payload["p"][1] or not tables or policy is None:
            return
        allowed = {entry[0]: entry for entry in payload["d"][3]}
        action, cost = policy(allowed, payload)
        tables[0].post(action, {"hid": payload["hid"], "aid": payload["c"][9], "cost": cost})
    double = dealer_fixture.FakeDouble(seed=seed, hero=hero, turn_seconds=turn_seconds)
    tables.append(dealer_fixture.open_tournament(double, trid))
    tables[0].post("hello", {})
    test.assertTrue(double.wait(lambda d: d.bodies("leave"), 120))
    tables[0].join(120)
    test.assertFalse(tables[0].is_alive(), "the tournament is played out")
    return double, tables[0]


def hero_stacks(double):
    """The hero's stack at each hand's start and end, in the order the hands were dealt."""
    stacks = []
    for _, body in double.sent:
        if body["tags"] in (["init"], ["finished"]):
            payload = body["payLoad"]
            stacks.append((body["tags"][0], payload["c"][2][payload["p"][1]]))
    return stacks


def replies(double, action):
    return [b["tags"][1] for b in double.bodies(action)]


def notices(double, *kinds):
    return [b["payLoad"] for b in double.bodies("notify") if b["payLoad"].get("type") in kinds]


class TournamentTest(unittest.TestCase):
    def play(self, seed, policy, turn_seconds=15):
        return play_tournament(self, seed, policy, turn_seconds)

    def test_the_tournament_plays_to_its_final_result(self):
        double, table = self.play(5, check_or_fold)
        snapshot = table.snapshot()
        tournament = snapshot["tournament"]
        # Every player got a place of his own, and the winner holds every chip.
        self.assertEqual(sorted(tournament["places"].values()), list(range(1, 19)))
        self.assertEqual([place for _, place in tournament["result"]], list(range(1, 19)))
        self.assertEqual([[seat for seat in seats if seat] for seats in tournament["tables"]],
                         [[[tournament["result"][0][0], 18 * 300000]]])
        # Three tables of six became one, players moved between them; the hero was moved twice, and each of
        # his new tables greeted him for the same tournament from its own address.
        self.assertEqual(tournament["merges"], 2)
        self.assertTrue(any(not move["broken"] for move in tournament["moves"]))
        greetings = [(jid, b["payLoad"]) for jid, b in double.sent if b["tags"] == ["hello", "init"]]
        self.assertEqual([jid for jid, _ in greetings], ["table-%d@poker.localhost" % tid for tid in snapshot["tids"]])
        self.assertEqual(len(snapshot["tids"]), 3)
        self.assertEqual({(p["tabletype"], p["refid"], p["instance"], p["tid"]) for _, p in greetings},
                         {(1, 990001, "tt990001", tid) for tid in snapshot["tids"]})
        # The blinds rose level by level, with antes from the third level; breaks came every third level.
        inits = [b["payLoad"]["c"] for b in double.bodies("init")]
        big_blinds = [c[15] for c in inits]
        self.assertEqual(big_blinds, sorted(big_blinds))
        self.assertGreater(big_blinds[-1], 5 * big_blinds[0])
        self.assertTrue(double.bodies("antes"))
        breaks = [b["payLoad"] for b in double.bodies("notify") if b["payLoad"].get("type") == "break"]
        self.assertEqual(len(breaks), 2)
        # The hero's end is his place, with its prize when paid.
        leave = double.bodies("leave")[0]["payLoad"]
        place = tournament["places"][table.hero_name]
        self.assertEqual([leave["errorcode"], *leave["phs"]], ["TOURFINISH", "2", "\u20ac27.00", "-"])
        self.assertEqual(place, 2)
        # The record: the players left going down, the bubble and the money, the end.
        records = [b["payLoad"] for b in double.bodies("trnupdate")]
        self.assertEqual((records[0]["playersleft"], records[0]["tournamentStatus"]), (18, "RUNNING"))
        self.assertIn("ON_BREAK", [r["tournamentStatus"] for r in records])
        # Every record stands the players still in, the chip leader first at place 1.
        for record in records:
            standings = record["players"]
            self.assertEqual(len(standings), record["playersleft"])
            self.assertEqual([row[6] for row in standings], list(range(1, len(standings) + 1)))
            self.assertEqual([row[0] for row in standings], sorted((row[0] for row in standings), reverse=True))
            self.assertTrue(all(row[2] == row[4] == row[5] and row[1] == -1 for row in standings))
        self.assertEqual(sum(r["breakEnds"] > 0 for r in records if r["tournamentStatus"] == "ON_BREAK"), 2)
        self.assertEqual((records[-1]["playersleft"], records[-1]["tournamentStatus"]), (1, "FINISHED"))
        left = [r["playersleft"] for r in records]
        self.assertEqual(left, sorted(left, reverse=True))
        money = [(b["payLoad"]["inthemoney"], b["payLoad"]["onthebubble"]) for b in double.bodies("inmoneystatus")]
        self.assertEqual(money, [(False, True), (True, False)])
        self.assertEqual(double.replays.hands[double.bodies("init")[0]["payLoad"]["hid"]]["game"]["tournamentType"],
                         "MTT")
        # A freezeout: no rebuy or add-on is offered.
        self.assertNotIn("rebuyRules", records[0])
        self.assertEqual(notices(double, "rebuy", "rebuybroke", "addon"), [])

    def test_a_notice_asked_of_the_control_reaches_the_tournament_table_once(self):
        double = dealer_fixture.FakeDouble()
        session = hooks.session_of(double)
        session.control({"hold": True})
        table = dealer_fixture.open_tournament(double)
        table.post("hello", {})
        self.assertTrue(double.wait(lambda d: d.bodies("trnupdate"), 10))
        for kind in ("waitforplayers", "handforhand"):
            session.control({"notice": kind})
        sent = [(jid, b["payLoad"]) for jid, b in double.sent if b["tags"] == ["notify", "tour"]
                and b["payLoad"]["type"] in ("waitforplayers", "handforhand")]
        table.post("leave", {})
        session.control({"hold": False})
        table.join(10)
        self.assertEqual(sent, [("table-%d@poker.localhost" % table.tid, {"instance": "tt990001", "type": kind})
                                for kind in ("waitforplayers", "handforhand")])

    def test_the_tournament_seats_as_many_a_table_as_asked(self):
        for seats in (6, 9):
            with self.subTest(seats=seats):
                double = dealer_fixture.FakeDouble()
                double.options.mtt_seats = seats
                double.options.mtt_entrants = seats
                table = dealer_fixture.open_tournament(double)
                table.post("hello", {})
                self.assertTrue(double.wait(lambda d: d.bodies("init"), 10))
                table.post("leave", {})
                table.join(10)
                init = double.bodies("init")[0]["payLoad"]
                self.assertEqual(len(init["c"][1]), seats)
                self.assertEqual(len([name for name in init["c"][0].split("|") if name]), seats)
                self.assertEqual([len(places) for places in table.snapshot()["tournament"]["tables"]], [seats])

    def test_the_registration_starts_one_tournament_at_a_time(self):
        double = dealer_fixture.FakeDouble()
        double.options.mtt_start_delay = 0.3
        session = hooks.session_of(double)
        control = "tourctrl@poker.localhost"

        def command(action):
            params = {"trid": 990001, "instance": "tt990001", "buyInType": "real"}
            self.assertFalse(hooks.on_command(double, control, "u1@localhost/client", {"action": action,
                                                                                        "params": params}))
        # Registered and taken off again before the start: nothing is dealt.
        command("addPlayer")
        command("removePlayer")
        self.assertNotIn(990001, session.tournaments)
        # Registered twice: one tournament, whose table greets the hero.
        command("addPlayer")
        command("addPlayer")
        self.assertTrue(double.wait(lambda d: d.bodies("hello"), 60))
        self.assertEqual(len(session.tables), 1)
        table = next(iter(session.tables.values()))
        self.assertEqual(double.bodies("hello")[0]["payLoad"]["tabletype"], 1)
        # Once it is over he may register again.
        table.post("leave", {})
        table.join(60)
        command("addPlayer")
        self.assertTrue(double.wait(lambda d: len(d.bodies("hello")) == 2, 60))

    def test_a_hero_who_times_out_is_dealt_in_and_folded(self):
        double, table = self.play(5, None, turn_seconds=1)
        snapshot = table.snapshot()
        self.assertEqual(snapshot["timeouts"], 1, "one turn ran out; from then on he sits out")
        inits = [b["payLoad"] for b in double.bodies("init")]
        hero_turns = [b for b in double.bodies("pturn") if b["payLoad"]["d"][0] == b["payLoad"]["p"][1]]
        self.assertEqual(len(hero_turns), 1)
        # He is still dealt in (his blinds go in, his turns are folded) to his end, and from the hand after
        # the one whose turn ran out the table tells him sitting out.
        self.assertGreater(len(inits), 3)
        statuses = [b["c"][1][b["p"][1]] for b in inits]
        self.assertEqual(statuses[0], 1)
        self.assertEqual(statuses[-1], 4)
        self.assertEqual(statuses, sorted(statuses), "in play, then sitting out for good")
        self.assertEqual(set(statuses), {1, 4})
        self.assertTrue(double.bodies("leave"))

class RebuyTournamentTest(unittest.TestCase):
    """The dealer's tournament 990002: rebuys in the levels before the first break, the add-on at it."""

    @staticmethod
    def buy(table, action, **params):
        table.post(action, dict({"tid": table.tid, "instance": table.instance, "multiplier": 1, "buyInType": "real"},
                                **params))

    def test_the_hero_rebuys_while_short_takes_the_add_on_and_the_pool_and_chips_grow(self):
        bought = []

        def offers(table, offer):
            if offer["type"] == "rebuy" and not bought:
                bought.append("rebuy")
                self.buy(table, "mttrebuy")
            elif offer["type"] == "rebuydisable":
                # Too late: the rebuy period is over.
                self.buy(table, "mttrebuy")
            elif offer["type"] == "addon":
                self.buy(table, "mttaddon")
                self.buy(table, "mttaddon")
        double, table = play_tournament(self, 7, check_or_fold, trid=990002, offers=offers)
        tournament = table.snapshot()["tournament"]
        # The offers as the game went: the rebuy at the greeting, its end and the add-on at the first break.
        kinds = [offer["type"] for offer in notices(double, "rebuy", "rebuydisable", "break", "addon", "addondisable")]
        self.assertEqual(kinds[kinds.index("rebuydisable"):kinds.index("addondisable") + 1],
                         ["rebuydisable", "break", "addon", "addondisable"])
        first = notices(double, "rebuy")[0]
        self.assertEqual({key: first[key] for key in ("stacklimit", "chips", "cost", "rake", "maxmultiplier")},
                         {"stacklimit": 300000, "chips": 300000, "cost": 550, "rake": 50, "maxmultiplier": 1})
        self.assertEqual(notices(double, "addon")[0]["chips"], 450000)
        # One rebuy and one add-on taken, the late rebuy and the second add-on refused.
        self.assertEqual(replies(double, "mttrebuy"), ["ok", "error"])
        self.assertEqual(replies(double, "mttaddon"), ["ok", "error"])
        self.assertEqual([(n["rebuystaken"], n["addonstaken"]) for n in notices(double, "rebuystaken")],
                         [(1, 0), (1, 1)])
        # Each came with the hero's next hand: the rebuy after the first hand, the add-on after the break.
        stacks = hero_stacks(double)
        self.assertEqual(stacks[2][1] - stacks[1][1], 300000)
        events = [b for _, b in double.sent if b["tags"] in (["init"], ["notify", "tour"])]
        after_addon = next(i for i, b in enumerate(events) if b["payLoad"].get("type") == "addondisable")
        init_after = next(b for b in events[after_addon:] if b["tags"] == ["init"])["payLoad"]
        ends = [stack for tag, stack in stacks if tag == "finished"]
        inits = [b["payLoad"] for b in double.bodies("init")]
        hand = inits.index(init_after)
        self.assertEqual(init_after["c"][2][init_after["p"][1]] - ends[hand - 1], 450000)
        # The bots took some too; every chip bought is in play, and the pool holds every buy-in.
        self.assertGreater(tournament["rebuys"], 1)
        self.assertGreater(tournament["addons"], 1)
        chips = (18 + tournament["rebuys"]) * 300000 + tournament["addons"] * 450000
        self.assertEqual(tournament["chipsInPlay"], chips)
        self.assertEqual([[seat for seat in seats if seat] for seats in tournament["tables"]],
                         [[[tournament["result"][0][0], chips]]])
        pool = 500 * (18 + tournament["rebuys"] + tournament["addons"])
        records = [b["payLoad"] for b in double.bodies("trnupdate")]
        self.assertEqual(records[-1]["prizePool"], pool)
        self.assertEqual(records[0]["rebuyRules"]["rebuys"]["rebuyLimit"], 2)
        pools = [r["prizePool"] for r in records]
        self.assertEqual(pools, sorted(pools))
        leave = double.bodies("leave")[0]["payLoad"]
        self.assertEqual(leave["phs"][:2], ["3", "\u20ac%.2f" % (pool * 20 / 100 / 100)])

    def test_a_busted_hero_is_offered_a_rebuy_and_is_out_once_he_declines(self):
        answers = []

        def offers(table, offer):
            if offer["type"] == "rebuybroke":
                answers.append(offer)
                if len(answers) == 1:
                    self.buy(table, "mttrebuy")
                else:
                    table.post("mttrebuy", {"tid": table.tid, "instance": table.instance, "buyInType": None})
        double, table = play_tournament(self, 7, all_in, trid=990002, offers=offers)
        tournament = table.snapshot()["tournament"]
        self.assertEqual(len(answers), 2)
        self.assertEqual(answers[0]["rebuytimeout"], 20)
        # Busted, he bought back in and was dealt the new stack; busted again, he declined and was out.
        self.assertEqual(hero_stacks(double), [("init", 300000), ("finished", 0), ("init", 300000), ("finished", 0)])
        self.assertEqual(replies(double, "mttrebuy"), ["ok"])
        leave = double.bodies("leave")[0]["payLoad"]
        self.assertEqual(leave["errorcode"], "ELIMINATED")
        self.assertEqual(tournament["places"][table.hero_name], int(leave["phs"][0]))
        self.assertEqual(sorted(tournament["places"].values()), list(range(1, 19)))


if __name__ == "__main__":
    unittest.main()
