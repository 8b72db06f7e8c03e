#!/usr/bin/env python3
"""Draws the pictures of the bonus shop's bundle tiles into assets/lobby/.

Standard library only: the tile's card (a rounded blue face with a lighter
band at the top), the dark veil laid over a bundle the player cannot
afford, the two game-variant marks of the sit-and-go tiles (a red disc for
the classic game, a gold diamond for the Lumora game) and the cash-game
label's chip. Run it again after changing a drawing and commit its output
beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

CLEAR = (0, 0, 0, 0)
FACE = (26, 82, 140)
BAND = (52, 120, 190)
VEIL = (8, 10, 14)
RED = (214, 48, 49)
GOLD = (240, 186, 40)
GREEN = (46, 160, 90)
WHITE = (255, 255, 255)


def inside_rounded(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def tile(x, y):
    # A 120 x 80 card: the band takes the top quarter.
    if not inside_rounded(x, y, 120, 80, 8):
        return CLEAR
    return (BAND if y < 20 else FACE) + (255,)


def veil(x, y):
    return VEIL + (176,)


def variant_classic(x, y):
    return RED + (255,) if (x - 8) ** 2 + (y - 8) ** 2 <= 49 else CLEAR


def variant_lumora(x, y):
    return GOLD + (255,) if abs(x - 8) + abs(y - 8) <= 7 else CLEAR


def cash_chip(x, y):
    distance = math.hypot(x - 8, y - 8)
    if distance > 7:
        return CLEAR
    return (WHITE if 4 <= distance <= 5 else GREEN) + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "bonus_shop_tile.png"), 120, 80, tile, 2)
    write_png(os.path.join(OUT, "bonus_shop_veil.png"), 8, 8, veil)
    write_png(os.path.join(OUT, "bonus_shop_variant_classic.png"), 16, 16, variant_classic, 2)
    write_png(os.path.join(OUT, "bonus_shop_variant_lumora.png"), 16, 16, variant_lumora, 2)
    write_png(os.path.join(OUT, "bonus_shop_cash_chip.png"), 16, 16, cash_chip, 2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
