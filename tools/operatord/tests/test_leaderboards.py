"""The double's two leaderboards: off without the promotions, the list and
each one's details in the shape the client's leaderboards table reads."""

import argparse
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import leaderboards  # noqa: E402


class Handler:
    """What leaderboards.serve uses of the double's request handler."""

    def __init__(self):
        self.status = None
        self.value = None

    def reply_json(self, status, value):
        # Through the wire form, as the client gets it.
        self.status, self.value = status, json.loads(json.dumps(value))


class Double:
    def __init__(self, **options):
        self.options = argparse.Namespace(**options)


def post(path, body=b"", enabled=True, method="POST", double=None):
    handler = Handler()
    served = leaderboards.serve(double, handler, method, path, body, enabled)
    return served, handler


class LeaderboardsTest(unittest.TestCase):
    def test_only_the_two_endpoints_and_only_with_the_promotions(self):
        cases = [
            (leaderboards.LIST_PATH, "POST", False, False),
            (leaderboards.LIST_PATH, "GET", True, False),
            ("/poker/leaderboard/other", "POST", True, False),
            (leaderboards.LIST_PATH, "POST", True, True),
            (leaderboards.DETAILS_PATH, "POST", True, True),
        ]
        for path, method, enabled, served in cases:
            with self.subTest(path=path, method=method, enabled=enabled):
                self.assertEqual(served, post(path, b"{}", enabled, method)[0])

    def test_the_list_holds_two_running_leaderboards(self):
        _, handler = post(leaderboards.LIST_PATH)
        self.assertEqual(200, handler.status)
        self.assertEqual("ok", handler.value["status"])
        boards = handler.value["leaderboards"]
        self.assertEqual(["lbCashWeek", "lbSngSprint"], [board["id"] for board in boards])
        for board in boards:
            self.assertLess(board["start"], board["end"])
            self.assertTrue(board["name"])
        self.assertEqual(3, boards[0]["position"], "1-based: third")
        self.assertNotIn("position", boards[1], "unranked")
        self.assertEqual("lbCashWeekOptIn", boards[0]["optInCategory"])

    def test_details_by_id_and_an_error_for_the_rest(self):
        _, handler = post(leaderboards.DETAILS_PATH, b'{"leaderboardid": "lbCashWeek"}')
        reply = handler.value
        self.assertEqual("ok", reply["status"])
        self.assertEqual("lbCashWeek", reply["leaderboard"]["id"])
        self.assertIn("updated", reply["leaderboard"], "the client ignores details without it")
        self.assertEqual(1250, reply["points"])
        players = reply["leaderboard"]["players"]
        self.assertEqual(4, len(players))
        self.assertEqual("u1", players[reply["position"] - 1]["alias"], "the player's own row")
        for body in (b'{"leaderboardid": "nope"}', b"{}", b"not json", b"[1]"):
            with self.subTest(body=body):
                self.assertEqual({"status": "error"}, post(leaderboards.DETAILS_PATH, body)[1].value)

    def test_the_showcase_adds_a_better_placed_board_and_an_opt_in_for_the_sprint(self):
        for options in ({"leaderboards_showcase": True}, {"showcase": True}):
            with self.subTest(options=options):
                double = Double(**options)
                boards = post(leaderboards.LIST_PATH, double=double)[1].value["leaderboards"]
                self.assertEqual(["lbCashWeek", "lbSngSprint", "lbMttMarathon"], [board["id"] for board in boards])
                self.assertEqual(12, boards[2]["position"])
                self.assertEqual(leaderboards.SPRINT_OPT_IN, boards[1]["optInCategory"])
                body = b'{"leaderboardid": "lbMttMarathon"}'
                players = post(leaderboards.DETAILS_PATH, body, double=double)[1].value["leaderboard"]["players"]
                self.assertEqual("", players[1]["alias"], "a player known by the initials only")
        plain = post(leaderboards.LIST_PATH, double=Double())[1].value["leaderboards"]
        self.assertEqual(2, len(plain))


if __name__ == "__main__":
    unittest.main()
