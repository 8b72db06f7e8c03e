#!/usr/bin/env python3
"""Draws the pictures of the auxiliary tab strip into assets/lobby/.

Standard library only, 48 x 48 marks on a clear ground: the home mark (a
house), the another-table mark (a plus in a ring), eight frames of the
waiting animation (a ring with a bright arc turning by 45 degrees) and the
table-loading mark (a table top with three dots). Run it again after
changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
GOLD = (255, 196, 40, 255)
DIM = (120, 132, 148, 255)
SIZE = 48
MID = SIZE / 2


def house(x, y):
    cx = x - MID
    roof = 8 <= y < 24 and abs(cx) <= (y - 8) * 1.15 + 0.5
    body = 22 <= y < 41 and 11 <= x < 37 and not (29 <= y and 20 <= x < 28)
    return WHITE if roof or body else CLEAR


def plus(x, y):
    d = math.hypot(x - MID, y - MID)
    ring = 19 <= d <= 22
    cross = (abs(x - MID) <= 2.5 and abs(y - MID) <= 11) or (
        abs(y - MID) <= 2.5 and abs(x - MID) <= 11)
    return GOLD if ring or cross else CLEAR


def spinner(frame):
    def pixel(x, y):
        dx, dy = x - MID, y - MID
        d = math.hypot(dx, dy)
        if not 13 <= d <= 19:
            return CLEAR
        angle = (math.degrees(math.atan2(dy, dx)) + 90 - 45 * frame) % 360
        return GOLD if angle < 90 else DIM
    return pixel


def loading(x, y):
    top = ((x - MID) / 20) ** 2 + ((y - 20) / 9) ** 2 <= 1
    dots = any(math.hypot(x - cx, y - 38) <= 3 for cx in (14, 24, 34))
    return WHITE if top or dots else CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "aux_home.png"), SIZE, SIZE, house)
    write_png(os.path.join(OUT, "aux_add.png"), SIZE, SIZE, plus)
    write_png(os.path.join(OUT, "aux_loading.png"), SIZE, SIZE, loading)
    for frame in range(8):
        write_png(os.path.join(OUT, "aux_wait_%d.png" % frame), SIZE, SIZE, spinner(frame))


if __name__ == "__main__":
    main()
