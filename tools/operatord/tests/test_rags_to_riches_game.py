"""Rags to riches at the double's promotion-game component: a round opens on
a tier's token, climbs by scripted picks and ends at the top or on a loss;
unfinished rounds come back at login until the game finishes them."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import promo_games  # noqa: E402
from test_promo_games import CLIENT, Handler, make_double  # noqa: E402


class RagsToRichesGameTest(unittest.TestCase):
    def setUp(self):
        self.double = make_double(promo_games=True)

    def ask(self, action, **params):
        params["gameId"] = "ragstoriches"
        before = len(self.double.components.sent)
        promo_games.answer_command(self.double, promo_games.PROMO_COMPONENT, CLIENT,
                                   {"action": action, "params": params})
        return self.double.components.sent[before][2]

    def control(self, request):
        handler = Handler()
        self.assertTrue(promo_games.control(self.double, handler, "POST", "promo-games", request))

    def test_login_names_the_ladders_by_position(self):
        payload = self.ask("login")["payLoad"]
        self.assertEqual(payload["tokensAvailable"], [3, 1, 0])
        self.assertEqual(payload["prizeTable"][0]["maxPosition"], 4)
        self.assertEqual(payload["prizeTable"][0]["prizes"][3], [4, "100 EUR"])
        self.assertEqual(payload["refresh"], [0, 0, 0])

    def test_rounds_open_on_a_token_and_climb_by_the_scripted_picks(self):
        cases = [
            # (picks, the replies' (newPosition, reachedPosition, ended, prize, wins))
            (["win", "lose"], [(1, 1, False, "5 EUR", [False, True, False]), (0, 1, True, "5 EUR", [False, False, True])]),
            (["lose"], [(0, 0, True, "", [False, False, True])]),
            ([], [(1, 1, False, "5 EUR", [False, True, False]), (0, 1, True, "5 EUR", [False, False, True])]),
            (["win"] * 4, [(1, 1, False, "5 EUR", [False, True, False]), (2, 2, False, "10 EUR", [False, True, False]),
                  (3, 3, False, "25 EUR", [False, True, False]), (4, 4, True, "100 EUR", [False, True, False])]),
        ]
        for picks, replies in cases:
            with self.subTest(picks=picks):
                self.setUp()
                self.control({"ragstoriches": {"picks": picks}})
                opened = self.ask("play", tier=0, restoreState="pick")
                self.assertEqual(opened["tags"], ["play", "ok"])
                self.assertNotIn("target", opened["payLoad"])
                self.assertEqual(opened["payLoad"]["tokensAvailable"], [2, 1, 0])
                self.assertEqual(self.ask("play", tier=0, restoreState="pick")["tags"], ["play", "error"],
                                 "a second opening while the round runs")
                for new, reached, ended, prize, wins in replies:
                    payload = self.ask("play", tier=0, target=1, restoreState="play")["payLoad"]
                    self.assertEqual((payload["newPosition"], payload["reachedPosition"], payload["ended"],
                                      payload["availablePrize"], payload["wins"]), (new, reached, ended, prize, wins))
                self.assertEqual(self.ask("play", tier=0, target=1)["tags"], ["play", "error"], "the round is over")

    def test_a_tier_without_tokens_or_a_pick_past_the_items_is_refused(self):
        self.assertEqual(self.ask("play", tier=2, restoreState="pick")["tags"], ["play", "error"])
        self.assertEqual(self.ask("play", tier=7, restoreState="pick")["tags"], ["play", "error"])
        self.ask("play", tier=1, restoreState="pick")
        self.assertEqual(self.ask("play", tier=1, target=3)["tags"], ["play", "error"])
        self.assertEqual(self.ask("addForcedOutcome", forcedOutcomes=["win"])["tags"], ["addForcedOutcome", "error"])

    def test_an_unfinished_round_comes_back_at_its_tier_until_finished(self):
        self.ask("play", tier=1, restoreState="pick")
        self.ask("play", tier=1, target=0, restoreState="play")
        refresh = self.ask("login")["payLoad"]["refresh"]
        self.assertEqual((refresh[1]["restoreState"], refresh[1]["target"]), ("play", 0))
        self.ask("setRestoreState", tier=1, restoreState="pick")
        self.assertEqual(self.ask("login")["payLoad"]["refresh"][1]["restoreState"], "pick")
        self.ask("finishGame", tier=1)
        self.assertEqual(self.ask("login")["payLoad"]["refresh"], [0, 0, 0])
        self.control({"ragstoriches": {"rounds": {"0": {"tier": 0, "restoreState": "result", "ended": True}}}})
        self.assertEqual(self.ask("login")["payLoad"]["refresh"][0]["restoreState"], "result")

    def test_the_mini_games_page_gets_its_tokens_after_login(self):
        pushes = [body for body in promo_games.pushes(self.double, 1000) if "ragstoriches" in body["payLoad"]]
        self.assertEqual([body["tags"][0] for body in pushes], ["promoInfo", "promogameupdate"])
        self.assertEqual(pushes[1]["payLoad"]["ragstoriches"]["tokensAvailable"], [3, 1, 0])


if __name__ == "__main__":
    unittest.main()
