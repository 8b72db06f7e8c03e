#!/usr/bin/env python3
"""Draws the fast cash big all-in scene's pictures: the versus logo (a red
badge with a white "VS"), the seat highlight (a white disc the avatar's
picture masks), the glow ring around a participant (gold) and the winner's
ring (green).

Standard library only. Output: assets/table/lumora20/. Run it again after
changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table", "lumora20")
CLEAR = (0, 0, 0, 0)


def ring(color, size=96, inner=36, outer=46):
    def pixel(x, y):
        d = math.hypot(x - (size - 1) / 2, y - (size - 1) / 2)
        return color if inner <= d <= outer else CLEAR
    return pixel


def disc(size=96):
    def pixel(x, y):
        return (255, 255, 255, 255) if math.hypot(x - (size - 1) / 2, y - (size - 1) / 2) <= size / 2 - 1 else CLEAR
    return pixel


# "VS" drawn as strokes on a 200 x 120 badge.
def logo(x, y):
    w, h = 200, 120
    r = 24
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    if math.hypot(x - cx, y - cy) > r:
        return CLEAR
    white = (255, 255, 255, 255)
    # V: two slanted strokes from (40, 24) and (90, 24) to (65, 96).
    for (x0, y0, x1, y1) in ((40, 24, 65, 96), (90, 24, 65, 96)):
        t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / ((x1 - x0) ** 2 + (y1 - y0) ** 2)))
        if math.hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) < 7:
            return white
    # S: three bars and two sides.
    if 110 <= x < 161 and (24 <= y < 37 or 54 <= y < 67 or 84 <= y < 97):
        return white
    if (110 <= x < 123 and 24 <= y < 67) or (148 <= x < 161 and 54 <= y < 97):
        return white
    return (200, 30, 40, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "allin_vs_logo.png"), 200, 120, logo)
    write_png(os.path.join(OUT, "allin_highlight.png"), 96, 96, disc())
    write_png(os.path.join(OUT, "allin_glow.png"), 96, 96, ring((255, 196, 0, 255)))
    write_png(os.path.join(OUT, "allin_glow_winner.png"), 96, 96, ring((40, 220, 90, 255)))


if __name__ == "__main__":
    main()
