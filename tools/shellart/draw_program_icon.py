#!/usr/bin/env python3
"""Draws the program's window icon into assets/shell/program_icon.png.

A red poker chip with six white edge marks and a gold diamond in the middle,
on a transparent square. Run it again after changing the drawing and commit
its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "shell")

SIZE = 48
CHIP = (198, 40, 40, 255)
MARK = (250, 250, 250, 255)
GOLD = (255, 179, 0, 255)
CLEAR = (0, 0, 0, 0)
RADIUS = SIZE / 2.0 - 1.0
MARK_DEPTH = 7.0
DIAMOND = 11.0


def pixel(x, y):
    cx = x + 0.5 - SIZE / 2.0
    cy = y + 0.5 - SIZE / 2.0
    distance = math.hypot(cx, cy)
    if distance > RADIUS:
        return CLEAR
    if abs(cx) + abs(cy) <= DIAMOND:
        return GOLD
    if distance > RADIUS - MARK_DEPTH:
        angle = math.degrees(math.atan2(cy, cx)) % 60.0
        if angle < 18.0:
            return MARK
    return CHIP


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "program_icon.png"), SIZE, SIZE, pixel)
    return 0


if __name__ == "__main__":
    sys.exit(main())
