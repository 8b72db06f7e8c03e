#!/usr/bin/env python3
"""Draws the pictures of the tournament result dialog into assets/table/.

Standard library only: the trophy, white so that the dialog colours it by
the place reached. Run it again after changing a drawing and commit its
output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def trophy(x, y):
    """A 96 x 96 cup: a bowl, two handles, a stem and a base."""
    cx = 47.5
    if 4 <= y < 50 and abs(x - cx) <= 30 - max(0, y - 30) * 0.9:
        return WHITE
    if 10 <= y < 34 and 20 <= abs(x - cx) <= 42 and (abs(x - cx) - 31) ** 2 + (y - 22) ** 2 <= 121:
        if (abs(x - cx) - 31) ** 2 + (y - 22) ** 2 >= 36:
            return WHITE
    if 50 <= y < 74 and abs(x - cx) <= 5:
        return WHITE
    if 74 <= y < 90 and abs(x - cx) <= 26:
        return WHITE
    return CLEAR


def main():
    write_png(os.path.join(OUT, "tournament_trophy.png"), 96, 96, trophy)


if __name__ == "__main__":
    main()
