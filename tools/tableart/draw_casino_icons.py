#!/usr/bin/env python3
"""Draws the casino-game icons of the table's casino buttons.

Standard library only. Into assets/table/cip/: an icon per game of the
casino's "home" list that the operator test double serves (56 x 56) and the
"new" label (32 x 14). Into tests/data/assets/table/cip/: the icons the
widget tests load, plain discs whose colours differ in every channel so that
a read-back tells them apart. Run it again after changing a drawing and
commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
APP_OUT = os.path.join(ROOT, "assets", "table", "cip")
TEST_OUT = os.path.join(ROOT, "tests", "data", "assets", "table", "cip")
SIZE = 56
BACK = (24, 24, 32, 255)
EDGE = (200, 170, 90, 255)
LABEL = (250, 210, 20, 255)
LABEL_MARK = (200, 30, 30, 255)


def framed(inner):
    # A dark rounded square with a thin gold edge around the picture.
    def pixel(x, y):
        cx, cy = min(max(x, 6), SIZE - 7), min(max(y, 6), SIZE - 7)
        d = math.hypot(x - cx, y - cy)
        if d > 6:
            return (0, 0, 0, 0)
        if d > 4.5 or x < 2 or y < 2 or x > SIZE - 3 or y > SIZE - 3:
            return EDGE
        return inner(x, y) or BACK

    return pixel


def star(x, y):
    # A five-pointed star of warm yellow.
    a = math.atan2(y - 28, x - 28)
    r = math.hypot(x - 28, y - 28)
    reach = 12 + 9 * max(0.0, math.cos(2.5 * a + math.pi / 2)) ** 3
    if r <= reach:
        return (255, 196, 40, 255)
    return None


def gold(x, y):
    # A stack of gold coins.
    for top in (34, 26, 18):
        if ((x - 28) / 17) ** 2 + ((y - top) / 7) ** 2 <= 1.0:
            shade = 230 if ((x - 28) / 14) ** 2 + ((y - top) / 5) ** 2 <= 1.0 else 180
            return (shade, int(shade * 0.8), 40, 255)
    return None


def wheel(x, y):
    # A roulette wheel: red and black pockets round a green hub.
    r = math.hypot(x - 28, y - 28)
    if r > 21:
        return None
    if r < 6:
        return (30, 150, 70, 255)
    pocket = int((math.atan2(y - 28, x - 28) + math.pi) / (2 * math.pi) * 18)
    return (200, 30, 30, 255) if pocket % 2 == 0 else (20, 20, 20, 255)


def disc(colour):
    def pixel(x, y):
        return colour if (x - 28) ** 2 + (y - 28) ** 2 <= 22 * 22 else BACK

    return pixel


def label(x, y):
    # A yellow band with a red dot at its left: the game is new.
    if (x - 7) ** 2 + (y - 7) ** 2 <= 9:
        return LABEL_MARK
    return LABEL


def main():
    os.makedirs(APP_OUT, exist_ok=True)
    for game, inner in (("starfruit", star), ("goldrush", gold), ("roulette", wheel)):
        write_png(os.path.join(APP_OUT, "cip_gameicon_table_%s.png" % game), SIZE, SIZE, framed(inner))
    write_png(os.path.join(APP_OUT, "cip_gameicon_table_new.png"), 32, 14, label)

    os.makedirs(TEST_OUT, exist_ok=True)
    for game, colour in (("roulette", (220, 40, 40, 255)), ("blackjack", (40, 200, 60, 255))):
        write_png(os.path.join(TEST_OUT, "cip_gameicon_table_%s.png" % game), SIZE, SIZE, disc(colour))
    write_png(os.path.join(TEST_OUT, "cip_gameicon_table_new.png"), 32, 14, lambda x, y: LABEL)


if __name__ == "__main__":
    main()
