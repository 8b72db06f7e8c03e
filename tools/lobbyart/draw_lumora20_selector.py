#!/usr/bin/env python3
"""Draws the pictures of the fast cash selector page into assets/lobby/.

Standard library only: the stake arrows (previous and next), the page
indicator's dots, the ticket and bingo markers and the play button's face.
The stake card's colour comes from the page's definitions ("stakesThemedData"),
so it is no picture. Run it again after changing a drawing and commit its
output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

ARROW = (255, 255, 255)
DOT = (120, 144, 156)
DOT_SELECTED = (255, 213, 79)
TICKET = (204, 204, 204)
BINGO = (233, 30, 99)
# Dark enough for its white caption (4.5:1).
PLAY = (191, 78, 0)
CLEAR = (0, 0, 0, 0)


def arrow(pointing_left):
    # A filled triangle in a 48 x 48 square, its tip at the side it points to.
    def pixel(x, y):
        column = 47 - x if pointing_left else x
        half = (47 - abs(2 * y - 47)) / 2.0
        return ARROW + (255,) if 10 <= column <= 10 + half * 1.1 and 6 <= y < 42 else CLEAR

    return pixel


def dot(colour):
    def pixel(x, y):
        return colour + (255,) if (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 30 else CLEAR

    return pixel


def ticket(x, y):
    # A card with a notch on each side at mid height.
    if (x < 4 or x >= 28) and abs(y - 11.5) < 4:
        return CLEAR
    return TICKET + (255,) if 2 <= y < 22 else CLEAR


def bingo(x, y):
    # A ball: a disc with a white centre.
    distance = (x - 11.5) ** 2 + (y - 11.5) ** 2
    if distance <= 20:
        return (255, 255, 255, 255)
    return BINGO + (255,) if distance <= 132 else CLEAR


def play(x, y):
    # The play button's face: rounded corners of radius 8 on 200 x 48.
    cx = min(max(x, 8), 191)
    cy = min(max(y, 8), 39)
    return PLAY + (255,) if (x - cx) ** 2 + (y - cy) ** 2 <= 64 else CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "lumora20_arrow_previous.png"), 48, 48, arrow(True))
    write_png(os.path.join(OUT, "lumora20_arrow_next.png"), 48, 48, arrow(False))
    write_png(os.path.join(OUT, "lumora20_dot.png"), 12, 12, dot(DOT))
    write_png(os.path.join(OUT, "lumora20_dot_selected.png"), 12, 12, dot(DOT_SELECTED))
    write_png(os.path.join(OUT, "lumora20_ticket.png"), 32, 24, ticket)
    write_png(os.path.join(OUT, "lumora20_bingo.png"), 24, 24, bingo)
    write_png(os.path.join(OUT, "lumora20_play.png"), 200, 48, play)
    return 0


if __name__ == "__main__":
    sys.exit(main())
