#!/usr/bin/env python3
"""Draws the loyalty view's step-prize icons into assets/gamelab/: a chip,
a ticket, a star and a gift box, 40 x 40 each, on a clear ground.
Standard library only; run again after changing a drawing and commit its
output.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "gamelab")
SIZE = 40
CLEAR = (0, 0, 0, 0)


def chip(x, y):
    d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2) / (SIZE / 2)
    if d > 0.95:
        return CLEAR
    return (255, 255, 255, 255) if 0.6 <= d <= 0.75 else (40, 170, 90, 255)


def ticket(x, y):
    u, v = (x + 0.5) / SIZE, (y + 0.5) / SIZE
    if not (0.05 <= u <= 0.95 and 0.25 <= v <= 0.75):
        return CLEAR
    if math.hypot(u - 0.05, v - 0.5) < 0.1 or math.hypot(u - 0.95, v - 0.5) < 0.1:
        return CLEAR
    return (255, 255, 255, 255) if abs(u - 0.7) < 0.015 else (240, 170, 40, 255)


def star(x, y):
    dx, dy = x + 0.5 - SIZE / 2, SIZE / 2 - (y + 0.5)
    r = math.hypot(dx, dy) / (SIZE / 2)
    a = math.atan2(dy, dx) - math.pi / 2
    edge = 0.5 + 0.45 * abs(math.cos(2.5 * a))
    return (250, 215, 60, 255) if r <= edge else CLEAR


def gift(x, y):
    u, v = (x + 0.5) / SIZE, (y + 0.5) / SIZE
    if not (0.1 <= u <= 0.9 and 0.25 <= v <= 0.95):
        return CLEAR
    if abs(u - 0.5) < 0.07 or abs(v - 0.42) < 0.05:
        return (250, 230, 120, 255)
    return (200, 50, 120, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, drawing in enumerate((chip, ticket, star, gift)):
        write_png(os.path.join(OUT, "loyalty_prize_%d.png" % index), SIZE, SIZE, drawing)


if __name__ == "__main__":
    main()
