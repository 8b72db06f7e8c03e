"""Bonus time on the double's promotion-game component: a login opens the
named round with the others granted behind it, a pick is decided only after
it arrives, an unfinished round comes back with its restore state, and a
finished round is gone."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)

import bonus_time_game  # noqa: E402
import promo_games  # noqa: E402
from test_promo_games import CLIENT, Handler, make_double  # noqa: E402


class BonusTimeGameTest(unittest.TestCase):
    def setUp(self):
        self.double = make_double(promo_games=True)

    def ask(self, action, **params):
        params.setdefault("gameId", "bonustime")
        before = len(self.double.components.sent)
        self.assertTrue(promo_games.answer_command(self.double, promo_games.PROMO_COMPONENT, CLIENT,
                                                   {"action": action, "params": params}))
        reply = self.double.components.sent[before][2]
        self.assertEqual(reply["tags"][0], action)
        self.assertEqual(reply["payLoad"]["gameId"], "bonustime")
        return reply["tags"][1], reply["payLoad"]

    def control(self, request):
        handler = Handler()
        self.assertTrue(promo_games.control(self.double, handler, "POST", "promo-games", {"bonustime": request}))
        return handler.replies[-1][1]

    def test_login_opens_the_named_round_with_the_others_behind_it(self):
        cases = [  # token, the payLoad's own token (None: no round key), refresh tokens
            ("bt-2", "bt-2", ["bt-1", "bt-3"]),
            (None, None, ["bt-1", "bt-2", "bt-3"]),
            ("", None, ["bt-1", "bt-2", "bt-3"]),
            ("table-77", "table-77", ["bt-1", "bt-2", "bt-3"]),
        ]
        for token, own, refresh in cases:
            with self.subTest(token=token):
                self.double = make_double(promo_games=True)
                status, payload = self.ask("login", **({} if token is None else {"token": token}))
                self.assertEqual(status, "ok")
                self.assertEqual(payload.get("token"), own)
                self.assertEqual([round_["token"] for round_ in payload["refresh"]], refresh)
                round_ = payload["refresh"][0]
                self.assertEqual(round_["timeDecision"], bonus_time_game.DECISION_SECONDS)
                self.assertEqual(round_["maxPlayerCards"], bonus_time_game.SELECTION_CARDS)
                self.assertTrue(all(len(prize) == 2 for prize in round_["prizes"]))
                # Faces are dealt only after the pick.
                self.assertNotIn("revealCards", round_)
                self.assertNotIn("result", round_)

    def test_a_pick_is_decided_by_the_script_after_it_arrives(self):
        self.control({"outcomes": ["lose", "win"]})
        cases = [  # token, target, status, result, prize index
            ("bt-1", 2, "ok", "lose", -1),
            ("bt-1", 2, "error", None, None),
            ("bt-2", 6, "error", None, None),
            ("bt-2", -1, "error", None, None),
            ("unknown", 0, "error", None, None),
            ("bt-2", 5, "ok", "win", 1),
            ("bt-3", 0, "ok", "win", 2),
        ]
        for token, target, status, result, index in cases:
            with self.subTest(token=token, target=target):
                got, payload = self.ask("play", token=token, target=target, restoreState="play")
                self.assertEqual(got, status)
                if status != "ok":
                    continue
                self.assertEqual((payload["token"], payload["target"]), (token, target))
                self.assertEqual(payload["result"], result)
                self.assertEqual(payload["winPrizeIndex"], index)
                self.assertTrue(payload["ended"])
                faces = payload["revealCards"]
                self.assertEqual(len(faces), bonus_time_game.SELECTION_CARDS)
                expected = bonus_time_game.PRIZES[index][1] if index >= 0 else bonus_time_game.LOSING_FACE
                self.assertEqual(faces[target], expected)

    def test_an_unfinished_round_comes_back_until_it_is_finished(self):
        self.assertEqual(self.ask("setRestoreState", token="bt-1", restoreState="pick_card17")[0], "ok")
        self.assertEqual(self.ask("setRestoreState", token="bt-1", restoreState="")[0], "error")
        self.assertEqual(self.ask("play", token="bt-2", target=1, restoreState="play")[0], "ok")
        # A played round keeps its result; the pick is not taken back.
        self.assertEqual(self.ask("setRestoreState", token="bt-2", restoreState="pick_card3")[0], "error")
        _, payload = self.ask("login")
        rounds = {round_["token"]: round_ for round_ in payload["refresh"]}
        self.assertEqual(rounds["bt-1"]["restoreState"], "pick_card17")
        self.assertEqual(rounds["bt-2"]["restoreState"], "play")
        self.assertEqual(rounds["bt-2"]["target"], 1)
        self.assertNotIn("restoreState", rounds["bt-3"])
        self.assertEqual(self.ask("finishGame", token="bt-2")[0], "ok")
        self.assertEqual(self.ask("finishGame", token="bt-2")[0], "error")
        self.assertEqual(self.ask("play", token="bt-2", target=1)[0], "error")
        self.assertEqual(self.control({"rounds": ["bt-1", "bt-9", ""]})["bonusTimeRounds"], ["bt-1", "bt-3", "bt-9"])
        self.assertEqual(self.ask("cashout", token="bt-1")[0], "error")

    def test_the_control_sets_the_time_to_pick_of_the_rounds_not_played(self):
        self.assertEqual(self.ask("play", token="bt-1", target=0, restoreState="play")[0], "ok")
        for seconds, kept in ((12, 12), (0, 12), (True, 12), (3601, 12), ("9", 12), (3600, 3600)):
            with self.subTest(seconds=seconds):
                self.control({"timeDecision": seconds, "rounds": ["bt-%s" % seconds]})
                _, payload = self.ask("login")
                rounds = {round_["token"]: round_ for round_ in payload["refresh"]}
                self.assertEqual(rounds["bt-2"]["timeDecision"], kept)
                self.assertEqual(rounds["bt-%s" % seconds]["timeDecision"], kept)
                self.assertEqual(rounds["bt-1"]["timeDecision"], bonus_time_game.DECISION_SECONDS)

    def test_the_control_forgets_the_rounds_it_names(self):
        self.assertEqual(self.control({"forget": ["bt-1", "bt-3", "bt-8", 5]})["bonusTimeRounds"], ["bt-2"])
        _, payload = self.ask("login", token="table-77")
        self.assertEqual([round_["token"] for round_ in payload["refresh"]], ["bt-2"])
        self.assertEqual(self.ask("play", token="bt-1", target=0)[0], "error")

    def test_other_games_keep_their_own_replies(self):
        self.assertEqual(self.ask("finishGame", token="bt-1")[0], "ok")
        before = len(self.double.components.sent)
        promo_games.answer_command(self.double, promo_games.PROMO_COMPONENT, CLIENT,
                                   {"action": "login", "params": {"gameId": "testgame"}})
        payload = self.double.components.sent[before][2]["payLoad"]
        self.assertNotIn("refresh", payload)
        self.assertEqual(payload["tokensAvailable"], [3, 1, 0])


if __name__ == "__main__":
    unittest.main()
