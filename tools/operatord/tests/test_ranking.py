"""The dealer's hand ranking against pokersolver (Node, tools/operatord/node_modules,
installed by scripts/install-deps): random Hold'em and Omaha deals and a table of
chosen ones, every hand's category and every deal's winners (ties included) equal."""

import json
import os
import random
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.dirname(HERE)
sys.path.insert(0, TOOL)

from dealer import cards  # noqa: E402
from dealer import ranking  # noqa: E402

SOLVER = os.path.join(TOOL, "dealer", "independent_ranking.js")
HOLDEM_DEALS = 6000
OMAHA_DEALS = 800

# Deals chosen for the rules that random deals seldom reach: the wheel and the
# ace-high straight, a straight flush against a bigger flush, two sets, three
# pairs, a board that plays (a split), kickers, and Omaha's two-and-three rule
# (four hearts in the hand and one on the board make no flush; a board pair
# and a hole pair make a full house only with three of the board).
CHOSEN = [
    (0, "ah2d3c4s9h", [["5d", "kc"], ["6d", "7c"]]),
    (0, "tsjsqs2h3d", [["ks", "as"], ["kd", "ac"]]),
    (0, "5h6h7h8h2c", [["9h", "2d"], ["ah", "kh"]]),
    (0, "7c7d2s2h9c", [["7s", "2c"], ["9d", "9s"]]),
    (0, "kckdqsqh5c", [["5d", "2s"], ["ah", "3c"]]),
    (0, "2c3d4h5s6c", [["ah", "kd"], ["qc", "jd"]]),
    (0, "ackd8h8s2c", [["8c", "8d"], ["ad", "as"]]),
    (0, "qcjd9h5s2c", [["ah", "3d"], ["as", "4c"]]),
    (1, "ah2h3c7s9d", [["kh", "qh", "jh", "th"], ["4d", "5c", "6s", "8h"]]),
    (1, "kskd7c2h3d", [["kh", "kc", "4c", "5c"], ["7d", "7h", "as", "qd"]]),
    (1, "5c6c7c8c9c", [["ac", "kd", "2h", "3s"], ["td", "js", "qh", "kh"]]),
    (1, "ahadacks2d", [["as", "3c", "4h", "5s"], ["kd", "kc", "7h", "8s"]]),
]


def random_deals(rng, variant, count):
    holes = 4 if variant == 1 else 2
    deals = []
    for index in range(count):
        players = 2 + index % 2
        drawn = rng.sample(cards.DECK, 5 + players * holes)
        deals.append({"variant": variant, "board": drawn[:5],
                      "holes": [drawn[5 + p * holes:5 + (p + 1) * holes] for p in range(players)]})
    return deals


def own_ranking(deal):
    values = [ranking.best(deal["variant"], hole, deal["board"])[0] for hole in deal["holes"]]
    top = max(values)
    return {"categories": [value[0] for value in values],
            "winners": [index for index, value in enumerate(values) if value == top]}


def solver_ranking(deals):
    lines = "".join(json.dumps(deal) + "\n" for deal in deals)
    done = subprocess.run([shutil.which("node") or "node", SOLVER], input=lines, capture_output=True, text=True,
                          cwd=TOOL, check=False)
    if done.returncode != 0:
        raise AssertionError("pokersolver did not run (scripts/install-deps installs it): " + done.stderr)
    return [json.loads(line) for line in done.stdout.splitlines()]


class RankingAgainstPokersolverTest(unittest.TestCase):
    def compare(self, deals):
        theirs = solver_ranking(deals)
        self.assertEqual(len(theirs), len(deals))
        differences = [(deal, own_ranking(deal), other) for deal, other in zip(deals, theirs)
                       if own_ranking(deal) != other]
        self.assertEqual(differences[:5], [], "%d deals differ" % len(differences))
        return theirs

    def test_random_holdem_deals_rank_and_split_alike(self):
        results = self.compare(random_deals(random.Random(20261229), 0, HOLDEM_DEALS))
        categories = {c for result in results for c in result["categories"]}
        # Straight flushes are too rare for this many deals; the chosen deals have them.
        self.assertGreaterEqual(categories, set(range(8)))
        self.assertTrue(any(len(result["winners"]) > 1 for result in results), "some deals split")

    def test_random_omaha_deals_rank_and_split_alike(self):
        self.compare(random_deals(random.Random(4711), 1, OMAHA_DEALS))

    def test_chosen_deals_rank_and_split_alike(self):
        deals = [{"variant": variant, "board": cards.split(board), "holes": holes}
                 for variant, board, holes in CHOSEN]
        results = self.compare(deals)
        self.assertIn(8, {c for result in results for c in result["categories"]})
        self.assertTrue(any(len(result["winners"]) > 1 for result in results))

    def test_descriptions_name_the_hand(self):
        cases = [("qcqd", "7c8d9h2s3c", "Pair of queens"), ("ahkd", "7c8d9h2s3c", "High card, ace"),
                 ("6s6d", "6h2c2d9sjh", "Full house, sixes full of deuces"),
                 ("ah2d", "3c4s5h9hkd", "Straight, five high"), ("ahkh", "qhjhth2c3d", "Royal flush"),
                 ("kckd", "kh5s5c9d2h", "Full house, kings full of fives"),
                 ("jcjd", "5h5s9c2d3h", "Two pair, jacks and fives")]
        for hole, board, text in cases:
            with self.subTest(hole=hole, board=board):
                value = ranking.best_holdem(cards.split(hole), cards.split(board))[0]
                self.assertEqual(ranking.describe(value), text)


if __name__ == "__main__":
    unittest.main()
