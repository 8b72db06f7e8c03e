"""The double's game-lab records: every hall-of-fame replay names a hand the
replays hold (or none), every card code is one the client draws, and every
school page carries its three [left, right] pairs."""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import game_lab  # noqa: E402
import replays  # noqa: E402

CARD = re.compile(r"^[2-9TJQKA][cdhs]$")


def hand_ids(level, record):
    """The hand ids of a hall-of-fame level's record, by its shape."""
    if level == 1:
        return [entry[3] for entry in record["topThree"]] + [record["biggestWin"][2], record["biggestMultiplier"][2]]
    if level in (2, 3):
        return [entry[4] for key in ("biggestWin", "biggestWinBB") for entry in record.get(key, [])]
    if level == 4:
        return [entry[6] for entry in record["royalFlush"]]
    if level == 5:
        return [record["worstBadBeat"][2], record["yourWorst"][2]]
    return []


def card_codes(level, record):
    if level == 4:
        return [code for entry in record["royalFlush"] for code in entry[0]]
    if level == 5:
        beat = record["worstBadBeat"]
        return beat[0][0] + beat[1][0] + record["yourWorst"][0][0]
    return []


class GameLabRecordsTest(unittest.TestCase):
    def test_replays_name_held_hands(self):
        held = set(replays.State().hands)
        for level, record in game_lab.DATA["hallOfFame"].items():
            for hand in hand_ids(level, record):
                self.assertTrue(hand == 0 or hand in held, "level %d hand %d" % (level, hand))

    def test_card_codes_are_drawable(self):
        for level, record in game_lab.DATA["hallOfFame"].items():
            for code in card_codes(level, record):
                self.assertRegex(code, CARD, "level %d" % level)

    def test_school_pages_carry_three_pairs(self):
        for category in ("schoolCashTexas", "schoolTriDora"):
            for level, record in game_lab.DATA[category].items():
                self.assertGreaterEqual(len(record), 3, "%s %d" % (category, level))
                for pair in record[:3]:
                    self.assertEqual(len(pair), 2)


if __name__ == "__main__":
    unittest.main()
