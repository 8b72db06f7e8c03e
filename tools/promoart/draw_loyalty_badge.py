#!/usr/bin/env python3
"""Draws the loyalty badge's pictures into assets/promotions/loyalty/:

  plate.png       the badge: a round navy plate with a lighter rim;
  ring.png        the progress ring drawn over the plate's rim (green);
  multiplier.png  the multiplier's pill, white so that the level colour tints it;
  level1-4.png    the 2026 variant's level icons: the plate with one to four
                  gold dots under the level text.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "promotions", "loyalty")
CLEAR = (0, 0, 0, 0)
NAVY = (21, 40, 82, 255)
RIM = (57, 88, 150, 255)
GREEN = (67, 196, 99, 255)
WHITE = (255, 255, 255, 255)
GOLD = (255, 193, 7, 255)
SIZE = 96


def plate(x, y, dots=0):
    r = math.hypot(x - SIZE / 2, y - SIZE / 2)
    if r > 46:
        return CLEAR
    for i in range(dots):
        cx = SIZE / 2 + (i - (dots - 1) / 2) * 12
        if math.hypot(x - cx, y - 74) <= 4:
            return GOLD
    return RIM if r > 38 else NAVY


def ring(x, y):
    r = math.hypot(x - SIZE / 2, y - SIZE / 2)
    return GREEN if 39 <= r <= 46 else CLEAR


def pill(x, y):
    # 48 x 24 with round ends.
    cy = 12
    for cx in (12, 36):
        if math.hypot(x - cx, y - cy) <= 12:
            return WHITE
    return WHITE if 12 <= x <= 36 else CLEAR


def main():
    pictures = [("plate.png", SIZE, SIZE, plate), ("ring.png", SIZE, SIZE, ring), ("multiplier.png", 48, 24, pill)]
    for level in range(1, 5):
        pictures.append(("level%d.png" % level, SIZE, SIZE, lambda x, y, n=level: plate(x, y, n)))
    os.makedirs(OUT, exist_ok=True)
    for name, width, height, pixel in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel)


if __name__ == "__main__":
    main()
