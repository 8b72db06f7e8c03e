#!/usr/bin/env python3
"""Draws the pictures of the tournament information popup into assets/table/.

Standard library only: the info button's icon (normal and selected) and the
row icons of the popup's list (rank, next level, break, stacks, prizes). Run
it again after changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def disc(size, colour):
    centre = (size - 1) / 2.0
    return lambda x, y: (x - centre) ** 2 + (y - centre) ** 2 <= (size / 2.0) ** 2 and colour


def info_icon(ring, fill):
    """An "i" in a ring; the selected look is filled."""
    def pixel(x, y):
        r2 = (x - 13.5) ** 2 + (y - 13.5) ** 2
        if r2 > 14 ** 2:
            return CLEAR
        if r2 > 11.5 ** 2:
            return ring
        if 12 <= x < 16 and (6 <= y < 10 or 12 <= y < 22):
            return WHITE if fill != CLEAR else ring
        return fill
    return pixel


def row_icon(colour, symbol):
    inside = disc(24, colour)

    def pixel(x, y):
        if not inside(x, y):
            return CLEAR
        if symbol == "rank" and 10 <= x < 14 and 5 <= y < 19:
            return WHITE
        if symbol == "clock" and ((11 <= x < 13 and 5 <= y < 13) or (11 <= y < 13 and 11 <= x < 18)):
            return WHITE
        if symbol == "pause" and 6 <= y < 18 and (7 <= x < 10 or 14 <= x < 17):
            return WHITE
        if symbol == "stack" and any(5 + 5 * i <= y < 8 + 5 * i for i in range(3)) and 6 <= x < 18:
            return WHITE
        if symbol == "prize" and ((6 <= y < 12 and abs(x - 11.5) <= 6 - (y - 6) * 0.4) or
                                  (12 <= y < 18 and 10 <= x < 14)):
            return WHITE
        return colour
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "tournament_info_off.png"), 28, 28, info_icon((176, 190, 197, 255), CLEAR))
    write_png(os.path.join(OUT, "tournament_info_on.png"), 28, 28, info_icon((30, 136, 229, 255),
                                                                            (30, 136, 229, 255)))
    icons = {"rank": (94, 53, 177, 255), "clock": (0, 137, 123, 255), "pause": (84, 110, 122, 255),
             "stack": (198, 40, 40, 255), "prize": (249, 168, 37, 255)}
    for symbol, colour in icons.items():
        write_png(os.path.join(OUT, "tournament_info_%s.png" % symbol), 24, 24, row_icon(colour, symbol))
    return 0


if __name__ == "__main__":
    sys.exit(main())
