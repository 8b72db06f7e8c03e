#!/usr/bin/env python3
"""Draws the pictures of the game lab's hall-of-fame and school pages into
assets/gamelab/: the old loyalty logo (a silver shield), the 2026 loyalty
logo (a gold ring around a diamond), the school's "more than" arrow (white,
so that the page's colour shows on it) and the school's units mark (a chip).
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

SILVER = (190, 195, 210)
GOLD = (255, 200, 30)
DIAMOND = (120, 220, 255)
CHIP = (220, 40, 50)
CLEAR = (0, 0, 0, 0)


def shield(size, colour):
    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        half = 0.42 if v < 0.55 else 0.42 * (1.0 - (v - 0.55) / 0.4)
        if v < 0.06 or v > 0.95 or abs(u - 0.5) > half:
            return CLEAR
        rim = abs(u - 0.5) > half - 0.08 or v < 0.14
        return colour + (255,) if rim else tuple(c // 2 for c in colour) + (255,)
    return pixel


def ring_with_diamond(size):
    centre = size / 2.0

    def pixel(x, y):
        dx, dy = x + 0.5 - centre, y + 0.5 - centre
        distance = math.hypot(dx, dy) / centre
        if 0.78 <= distance <= 0.96:
            return GOLD + (255,)
        if abs(dx) + abs(dy) <= centre * 0.5:
            return DIAMOND + (255,)
        return CLEAR
    return pixel


def arrow(width, height):
    def pixel(x, y):
        u, v = (x + 0.5) / width, (y + 0.5) / height
        # A chevron pointing right.
        return (255, 255, 255, 255) if abs(v - 0.5) <= 0.5 - u * 0.5 and u >= abs(v - 0.5) else CLEAR
    return pixel


def chip(size):
    centre = size / 2.0

    def pixel(x, y):
        distance = math.hypot(x + 0.5 - centre, y + 0.5 - centre) / centre
        if distance > 0.95:
            return CLEAR
        if 0.62 <= distance <= 0.78:
            return (255, 255, 255, 255)
        return CHIP + (255,)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "loyalty_logo_old.png"), 48, 48, shield(48, SILVER))
    write_png(os.path.join(OUT, "loyalty_logo_2026.png"), 48, 48, ring_with_diamond(48))
    write_png(os.path.join(OUT, "more_than_arrow.png"), 16, 16, arrow(16, 16))
    write_png(os.path.join(OUT, "school_units.png"), 32, 32, chip(32))


if __name__ == "__main__":
    main()
