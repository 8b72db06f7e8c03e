"""The double's promotion-game component, driven as the double drives it:
replies name their game, tokens are spent per tier, restore states outlive a
login, and refused or withheld actions answer as the control asked."""

import os
import sys
import threading
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import jackpot_promotions  # noqa: E402
import promo_games  # noqa: E402

CLIENT = "u1@localhost/client"


class Components:
    def __init__(self):
        self.sent = []

    def send_body(self, component, client, body):
        self.sent.append((component, client, body))


class Handler:
    def __init__(self):
        self.replies = []

    @staticmethod
    def json_body(body):
        return body

    def reply_json(self, code, answer):
        self.replies.append((code, answer))


def make_double(**flags):
    options = types.SimpleNamespace(promo_games=False, showcase=False, promotions=False)
    for key, value in flags.items():
        setattr(options, key, value)
    return types.SimpleNamespace(options=options, lock=threading.Lock(), components=Components())


class PromoGamesTest(unittest.TestCase):
    def setUp(self):
        self.double = make_double(promo_games=True)

    def ask(self, action, component=promo_games.PROMO_COMPONENT, **params):
        before = len(self.double.components.sent)
        handled = promo_games.answer_command(self.double, component, CLIENT, {"action": action, "params": params})
        sent = self.double.components.sent[before:]
        return handled, (sent[0][2] if sent else None)

    def control(self, request):
        handler = Handler()
        self.assertTrue(promo_games.control(self.double, handler, "POST", "promo-games", request))
        return handler.replies[-1][1]

    def test_only_its_own_component_and_flag(self):
        self.assertFalse(self.ask("login", component="status@poker.localhost", gameId="testgame")[0])
        self.assertFalse(self.ask("joingame", gameId="testgame")[0])
        for flags, served in (({}, False), ({"showcase": True}, True), ({"promo_games": True}, True)):
            self.double = make_double(**flags)
            self.assertEqual(self.ask("login", gameId="testgame")[0], served, flags)
        options = types.SimpleNamespace(promo_games=True, promotions=False)
        promo_games.apply_implied(options)
        self.assertTrue(options.promotions)

    def test_login_and_plays_spend_the_tiers_tokens(self):
        _, login = self.ask("login", gameId="testgame")
        self.assertEqual(login["tags"], ["login", "ok"])
        self.assertEqual(login["payLoad"]["gameId"], "testgame")
        self.assertEqual(login["payLoad"]["tokensAvailable"], [3, 1, 0])
        self.assertNotIn("restoreState", login["payLoad"])
        cases = [  # tier, status, tokens after
            (1, "ok", [3, 0, 0]),
            (1, "error", [3, 0, 0]),
            (2, "error", [3, 0, 0]),
            (0, "ok", [2, 0, 0]),
            (7, "error", [2, 0, 0]),
        ]
        for tier, status, tokens in cases:
            _, reply = self.ask("play", gameId="testgame", tier=tier)
            self.assertEqual(reply["tags"], ["play", status], tier)
            self.assertEqual(reply["payLoad"]["gameId"], "testgame")
            self.assertEqual(self.control({})["games"]["testgame"]["tokensAvailable"], tokens, tier)

    def test_forced_outcomes_come_in_order(self):
        self.ask("addForcedOutcome", gameId="testgame", forcedOutcomes=["lose", {"sector": 4}])
        results = [self.ask("play", gameId="testgame", tier=0)[1]["payLoad"]["result"] for _ in range(3)]
        self.assertEqual(results, ["lose", {"sector": 4}, "win"])

    def test_restore_state_outlives_a_login_until_the_game_finishes(self):
        # Every served game has replies of its own: the generic ones are the test game's.
        self.assertEqual(self.ask("setRestoreState", gameId="testgame", tier=0, restoreState="")[1]["tags"][1], "error")
        self.ask("setRestoreState", gameId="testgame", tier=0, restoreState="play")
        self.assertEqual(self.ask("login", gameId="testgame")[1]["payLoad"]["restoreState"], "play")
        self.ask("finishGame", gameId="testgame", tier=0)
        self.assertNotIn("restoreState", self.ask("login", gameId="testgame")[1]["payLoad"])

    def test_refused_and_withheld_actions(self):
        self.control({"refuse": ["login"], "withhold": ["play"]})
        handled, login = self.ask("login", gameId="testgame")
        self.assertTrue(handled)
        self.assertEqual(login["tags"], ["login", "error"])
        handled, play = self.ask("play", gameId="testgame", tier=0)
        self.assertTrue(handled)
        self.assertIsNone(play, "no reply: the client's time-out runs")
        state = self.control({"refuse": [], "withhold": [], "games": {"testgame": {"tokensAvailable": [0, 5],
                                                                                   "prizes": [1, 1]}}})
        self.assertEqual([entry["action"] for entry in state["received"]], ["login", "play"])
        self.assertEqual(self.ask("play", gameId="testgame", tier=1)[1]["payLoad"]["tokensAvailable"], [0, 4])

    def test_penalty_login_names_its_ladders_and_unfinished_rounds(self):
        payload = self.ask("login", gameId="penalty")[1]["payLoad"]
        self.assertEqual(payload["tokensAvailable"], [3, 1, 0])
        self.assertEqual(payload["prizeTable"][0]["prizes"][:2], [[1, "5 EUR"], [2, "10 EUR"]])
        self.assertEqual(len(payload["prizeTable"]), 3)
        self.assertEqual(payload["refresh"], [0, 0, 0])
        self.assertNotIn("restoreState", payload)

    def test_penalty_round_climbs_by_goals_and_ends_on_a_miss(self):
        self.control({"penalty": {"shots": ["win", "win", "miss"]}})
        cases = [  # result, newPosition, reachedPosition, availablePrize, ended, tokens
            ("win", 1, 1, "5 EUR", False, [2, 1, 0]),
            ("win", 2, 2, "10 EUR", False, [2, 1, 0]),
            ("miss", 0, 2, "10 EUR", True, [2, 1, 0]),
        ]
        for target, (result, new, reached, prize, ended, tokens) in enumerate(cases):
            _, reply = self.ask("play", gameId="penalty", tier=0, target=target, restoreState="play")
            self.assertEqual(reply["tags"], ["play", "ok"])
            shot = reply["payLoad"]
            self.assertEqual((shot["result"], shot["newPosition"], shot["reachedPosition"], shot["availablePrize"],
                              shot["ended"], shot["tokensAvailable"], shot["target"], shot["tier"]),
                             (result, new, reached, prize, ended, tokens, target, 0))
        self.ask("finishGame", gameId="penalty", tier=0)
        self.assertEqual(self.ask("play", gameId="penalty", tier=0, target=1)[1]["payLoad"]["tokensAvailable"],
                         [1, 1, 0], "a new round spends a token")
        self.assertEqual(self.ask("play", gameId="penalty", tier=2, target=1)[1]["tags"], ["play", "error"])

    def test_penalty_unfinished_round_comes_back_at_its_tier(self):
        self.ask("play", gameId="penalty", tier=1, target=4, restoreState="play")
        refresh = self.ask("login", gameId="penalty")[1]["payLoad"]["refresh"]
        self.assertEqual((refresh[0], refresh[2]), (0, 0))
        self.assertEqual((refresh[1]["restoreState"], refresh[1]["target"], refresh[1]["newPosition"]), ("play", 4, 1))
        self.ask("setRestoreState", gameId="penalty", tier=1, restoreState="idle")
        self.assertEqual(self.ask("login", gameId="penalty")[1]["payLoad"]["refresh"][1]["restoreState"], "idle")
        self.ask("finishGame", gameId="penalty", tier=1)
        self.assertEqual(self.ask("login", gameId="penalty")[1]["payLoad"]["refresh"], [0, 0, 0])
        self.control({"penalty": {"rounds": {"0": {"tier": 0, "target": 2, "restoreState": "play"}}}})
        self.assertEqual(self.ask("login", gameId="penalty")[1]["payLoad"]["refresh"][0]["target"], 2)

    def test_the_mini_games_page_lists_the_penalty_with_its_tokens(self):
        configuration = {"promotionsService": {"promotionProviders": [{"id": "promogames", "items": [{"id": "x"}]}]}}
        promo_games.extend_configuration(self.double, configuration)
        items = configuration["promotionsService"]["promotionProviders"][0]["items"]
        self.assertEqual([item["id"] for item in items], ["x", "penalty", "pokerflips", "ragstoriches"])
        pushes = {body["tags"][0]: body["payLoad"]["penalty"] for body in promo_games.pushes(self.double, 1000)
                  if "penalty" in body["payLoad"]}
        self.assertEqual(pushes["promogameupdate"]["tokensAvailable"], [3, 1, 0])
        self.assertEqual(len(pushes["promoInfo"]["tiers"]), 3)
        self.double = make_double()
        self.assertEqual(promo_games.pushes(self.double, 1000), [])

    def test_wheel_login_names_its_tiers_prizes_and_unfinished_rounds(self):
        payload = self.ask("login", gameId="tridora21")[1]["payLoad"]
        self.assertEqual(payload["tokensAvailable"], [2, 1, 0])
        self.assertEqual([len(prizes) for prizes in payload["prizeTable"]], [6, 6, 6])
        # Every sector shows a text, the ones without a prize too.
        self.assertNotIn("", [text for prizes in payload["prizeTable"] for text in prizes])
        self.assertEqual(payload["refresh"], [0, 0, 0])
        self.control({"tridora21": {"rounds": {"1": {"tier": 1, "result": [2], "restoreState": "winshow0"}}}})
        self.assertEqual(self.ask("login", gameId="tridora21")[1]["payLoad"]["refresh"][1]["restoreState"], "winshow0")

    def test_the_promotions_tokens_are_the_games_logins(self):
        # The pages read the promotions' counts, the games their logins': both must say the same.
        pushed = dict(jackpot_promotions.token_wheel_pushes())["promogameupdate"]
        for game_id in ("tridora21", "pokerflips"):
            login = self.ask("login", gameId=game_id)[1]["payLoad"]
            self.assertEqual(pushed[game_id]["tokensAvailable"], login["tokensAvailable"], game_id)

    def test_wheel_spins_land_on_the_scripted_sectors(self):
        prizes = promo_games.tridora21_game.PRIZES
        cases = [
            # (tier, scripted result, status, prize, tokens after)
            (1, [3, 6], "ok", prizes[2][5], [2, 0, 0]),
            (0, [2], "ok", "", [1, 1, 0]),
            (0, None, "ok", prizes[0][2], [1, 1, 0]),
            (2, [1], "error", None, None),
            (5, [1], "error", None, None),
        ]
        for tier, result, status, prize, tokens in cases:
            with self.subTest(tier=tier, result=result):
                self.setUp()
                if result is not None:
                    self.control({"tridora21": {"results": [result]}})
                reply = self.ask("play", gameId="tridora21", tier=tier, restoreState="spin0")[1]
                self.assertEqual(reply["tags"], ["play", status])
                if status != "ok":
                    continue
                payload = reply["payLoad"]
                self.assertEqual(payload["result"], result or [3])
                self.assertEqual(payload["availablePrize"], prize)
                self.assertEqual(payload["tokensAvailable"], tokens if result is not None or tier else [1, 1, 0])
                self.assertTrue(payload["ended"])

    def test_wheel_round_replays_until_it_finishes(self):
        self.control({"tridora21": {"results": [[3, 6]]}})
        first = self.ask("play", gameId="tridora21", tier=1, restoreState="spin0")[1]["payLoad"]
        for text in ("highlight0", "winshow0", "spin1", "highlight1", "winshow1"):
            self.ask("setRestoreState", gameId="tridora21", tier=1, restoreState=text)
        refresh = self.ask("login", gameId="tridora21")[1]["payLoad"]["refresh"]
        self.assertEqual(refresh[1]["restoreState"], "winshow1")
        self.assertEqual(refresh[1]["result"], [3, 6])
        again = self.ask("play", gameId="tridora21", tier=1, restoreState="spin1")[1]["payLoad"]
        self.assertEqual(again["result"], first["result"])
        self.assertEqual(again["tokensAvailable"], [2, 0, 0])
        self.ask("finishGame", gameId="tridora21", tier=1)
        self.assertEqual(self.ask("login", gameId="tridora21")[1]["payLoad"]["refresh"], [0, 0, 0])
        self.assertEqual(self.ask("play", gameId="tridora21", tier=1)[1]["tags"], ["play", "error"])


if __name__ == "__main__":
    unittest.main()
