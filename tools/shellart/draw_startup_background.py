#!/usr/bin/env python3
"""Draws the start-up module's background into assets/startup/.

A card-table green that darkens from the middle to the edges, behind the
start-up's messages. Run it again after changing the drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "startup")

FELT_MIDDLE = (30, 110, 60)
FELT_EDGE = (10, 48, 26)
SIZE = 64


def background(x, y):
    middle = (SIZE - 1) / 2.0
    t = min(1.0, math.hypot(x - middle, y - middle) / (middle * math.sqrt(2)))
    return tuple(round(a + (b - a) * t) for a, b in zip(FELT_MIDDLE, FELT_EDGE)) + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "startup_background.png"), SIZE, SIZE, background)
    return 0


if __name__ == "__main__":
    sys.exit(main())
