"""The double's poker flips: whole hands by script, a run that climbs the
ladder, ties that keep the position, cash-outs that end the run, and the
unfinished round that a login hands back with the restore state last set."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)

import poker_flips_game  # noqa: E402
from test_promo_games import CLIENT, make_double  # noqa: E402,F401
import promo_games  # noqa: E402


class PokerFlipsGameTest(unittest.TestCase):
    def setUp(self):
        self.double = make_double(promo_games=True)

    def ask(self, action, **params):
        before = len(self.double.components.sent)
        promo_games.answer_command(self.double, promo_games.PROMO_COMPONENT, CLIENT,
                                   {"action": action, "params": params})
        sent = self.double.components.sent[before:]
        return sent[0][2] if sent else None

    def control(self, request):
        class Handler:
            @staticmethod
            def json_body(body):
                return body

            def reply_json(self, code, answer):
                self.answer = answer
        handler = Handler()
        promo_games.control(self.double, handler, "POST", "promo-games", request)
        return handler.answer

    def test_login_names_ladders_with_details_players_and_rounds(self):
        payload = self.ask("login", gameId="pokerflips")["payLoad"]
        self.assertEqual(payload["gameId"], "pokerflips")
        self.assertEqual(payload["tokensAvailable"], [3, 2, 0])
        self.assertEqual(payload["prizeTable"][0]["maxPosition"], 3)
        self.assertEqual(payload["prizeTable"][0]["prizes"][2][:2], [3, "Ticket\n50 EUR"])
        self.assertEqual(set(payload["prizeTable"][0]["prizes"][0][2]), {"payouttype", "templatename"})
        self.assertEqual((payload["playerAvatar"], payload["houseScreenname"]), ([3, 4, 5], "The House"))
        self.assertEqual(payload["refresh"], [0, 0, 0])

    def test_a_run_climbs_by_won_hands_keeps_its_place_on_a_tie_and_ends_on_a_loss(self):
        self.control({"pokerflips": {"hands": ["win", "tie", "win", "lose"]}})
        cases = [  # result, reachedPosition, action, ended, tokens
            ("win", 1, ["play", "cashout"], False, [2, 2, 0]),
            ("tie", 1, ["play", "cashout"], False, [2, 2, 0]),
            ("win", 2, ["play", "cashout"], False, [2, 2, 0]),
            ("lose", 0, [], True, [2, 2, 0]),
        ]
        for result, reached, actions, ended, tokens in cases:
            reply = self.ask("play", gameId="pokerflips", tier=0, restoreState="preflop")
            self.assertEqual(reply["tags"], ["play", "ok"], result)
            hand = reply["payLoad"]
            self.assertEqual((hand["result"], hand["reachedPosition"], hand["action"], hand["ended"],
                              hand["tokensAvailable"]), (result, reached, actions, ended, tokens))
            self.assertEqual((len(hand["playerCards"]), len(hand["houseCards"]), len(hand["tableCards"])), (2, 2, 5))
            self.assertEqual(len(hand["playerEquities"]), 4)
        self.ask("finishGame", gameId="pokerflips", tier=0)
        self.assertEqual(self.ask("play", gameId="pokerflips", tier=0)["payLoad"]["tokensAvailable"], [1, 2, 0],
                         "a new run spends a token")
        self.assertEqual(self.ask("play", gameId="pokerflips", tier=2)["tags"], ["play", "error"])

    def test_the_top_of_the_ladder_ends_the_run_without_actions(self):
        first = self.ask("play", gameId="pokerflips", tier=1)["payLoad"]
        top = self.ask("play", gameId="pokerflips", tier=1)["payLoad"]
        self.assertEqual(first["action"], ["play", "cashout"])
        self.assertEqual((top["reachedPosition"], top["action"], top["ended"], top["availablePrize"]),
                         (2, [], True, "100 EUR"))
        self.assertEqual(top["tokensAvailable"], [3, 1, 0], "one token for the whole run")

    def test_a_cashout_pays_the_position_and_ends_the_run(self):
        self.assertEqual(self.ask("cashout", gameId="pokerflips", tier=0)["tags"], ["cashout", "error"],
                         "nothing to collect")
        self.ask("play", gameId="pokerflips", tier=0)
        reply = self.ask("cashout", gameId="pokerflips", tier=0)
        self.assertEqual(reply["tags"], ["cashout", "ok"])
        self.assertEqual((reply["payLoad"]["prize"], reply["payLoad"]["reachedPosition"]), ("5 EUR", 1))
        self.assertEqual(self.ask("login", gameId="pokerflips")["payLoad"]["refresh"], [0, 0, 0])

    def test_an_unfinished_round_comes_back_with_its_restore_state_per_game(self):
        self.ask("play", gameId="lumoraflips", tier=0, restoreState="preflop")
        self.ask("setRestoreState", gameId="lumoraflips", tier=0, restoreState="turn")
        refresh = self.ask("login", gameId="lumoraflips")["payLoad"]["refresh"]
        self.assertEqual((refresh[0]["restoreState"], refresh[0]["tableCards"][4]), ("turn", "Qs"))
        self.assertEqual(self.ask("login", gameId="pokerflips")["payLoad"]["refresh"], [0, 0, 0])
        self.ask("finishGame", gameId="lumoraflips", tier=0)
        self.assertEqual(self.ask("login", gameId="lumoraflips")["payLoad"]["refresh"], [0, 0, 0])
        self.control({"pokerflips": {"rounds": {"1": {"gameId": "pokerflips", "tier": 1, "restoreState": "river"}}}})
        self.assertEqual(self.ask("login", gameId="pokerflips")["payLoad"]["refresh"][1]["restoreState"], "river")


if __name__ == "__main__":
    unittest.main()
