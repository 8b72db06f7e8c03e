#!/usr/bin/env python3
"""Draws the casino-game icons the table's casino widget tests load.

Standard library only, into tests/data/assets/table/cip/: a game icon per
test game (a disc of its own colour on a dark square, 56 x 56) and the "new"
label (a yellow band, 32 x 14). The colours differ in every channel so that a
read-back tells the icons apart. Run it again after changing a drawing and
commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "data", "assets", "table", "cip")
SIZE = 56
BACK = (24, 24, 32, 255)
GAMES = {
    "roulette": (220, 40, 40, 255),
    "blackjack": (40, 200, 60, 255),
}
LABEL = (250, 210, 20, 255)


def icon(colour):
    def pixel(x, y):
        if (x - 28) ** 2 + (y - 28) ** 2 <= 22 * 22:
            return colour
        return BACK

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    for game, colour in GAMES.items():
        write_png(os.path.join(OUT, "cip_gameicon_table_%s.png" % game), SIZE, SIZE, icon(colour))
    write_png(os.path.join(OUT, "cip_gameicon_table_new.png"), 32, 14, lambda x, y: LABEL)


if __name__ == "__main__":
    main()
