#!/usr/bin/env python3
"""Draws the pictures of the cash games selector page into assets/lobby/.

Standard library only: the page's background, the games list's background,
a white square that the page tints at run time (the theme colour's bands,
the play button, the selected row's highlight), the row markers (a ticket, a
daily-special star, a bingo ball), the countdown digits' stick and the info
button's "i". Run it again after changing a drawing and commit its output
beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

BACKGROUND = (24, 28, 32)
LIST = (38, 44, 50)
WHITE = (255, 255, 255)
GOLD = (255, 193, 7)
BINGO = (233, 30, 99)
CLEAR = (0, 0, 0, 0)


def ticket(x, y):
    # A white card with a notch on each side at mid height.
    size = 20
    middle = (size - 1) / 2.0
    if (x < 3 or x >= size - 3) and abs(y - middle) < 3:
        return CLEAR
    return WHITE + (255,) if 3 <= y < size - 3 else CLEAR


def star(x, y):
    # A five-pointed gold star: inside when the point's radius is below the
    # star's outline at its angle.
    cx = cy = 9.5
    dx, dy = x - cx, cy - y
    radius = math.hypot(dx, dy)
    angle = math.atan2(dy, dx) - math.pi / 2
    sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
    outline = 4.0 + 5.5 * abs(1 - 2 * sector)
    return GOLD + (255,) if radius <= outline else CLEAR


def ball(x, y):
    return BINGO + (255,) if math.hypot(x - 9.5, y - 9.5) <= 9 else CLEAR


def stick(x, y):
    # A vertical stick with pointed ends, white, tinted by the digit cell.
    width, height = 6, 24
    inset = max(0, 3 - y, y - (height - 4))
    return WHITE + (255,) if inset <= x < width - inset else CLEAR


def info(x, y):
    # A white disc with a cut-out "i".
    if math.hypot(x - 11.5, y - 11.5) > 11:
        return CLEAR
    if 10 <= x < 14 and (5 <= y < 8 or 10 <= y < 19):
        return CLEAR
    return WHITE + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "cash_selector_background.png"), 8, 8, lambda x, y: BACKGROUND + (255,))
    write_png(os.path.join(OUT, "cash_selector_list.png"), 8, 8, lambda x, y: LIST + (255,))
    write_png(os.path.join(OUT, "cash_selector_white.png"), 8, 8, lambda x, y: WHITE + (255,))
    write_png(os.path.join(OUT, "cash_selector_ticket.png"), 20, 20, ticket)
    write_png(os.path.join(OUT, "cash_selector_special.png"), 20, 20, star)
    write_png(os.path.join(OUT, "cash_selector_bingo.png"), 20, 20, ball)
    write_png(os.path.join(OUT, "cash_selector_digit_stick.png"), 6, 24, stick)
    write_png(os.path.join(OUT, "cash_selector_info.png"), 24, 24, info)
    return 0


if __name__ == "__main__":
    sys.exit(main())
