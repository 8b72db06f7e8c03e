#!/usr/bin/env python3
"""Draws the pictures of the fast cash level view and big-pot scene into assets/table/.

Standard library only: the level bar's fill (white, so that the per-corner
level colours tint it), its dark track, the sensei bar's fill, the marker
that runs along the sensei bar, and the big-pot scene's coin burst and
banner. Run it again after changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)


def rounded_bar(width, height, colour):
    radius = height / 2

    def pixel(x, y):
        cx = min(max(x, radius), width - radius)
        if math.hypot(x - cx, y - radius) > radius:
            return CLEAR
        return colour
    return pixel


def marker(size):
    centre = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        if d > size / 2 - 1:
            return CLEAR
        if d > size / 2 - 4:
            return (40, 40, 40, 255)
        return (255, 255, 255, 255)
    return pixel


def coin_burst(size):
    centre = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        angle = math.atan2(y - centre, x - centre)
        ray = 0.5 + 0.5 * math.cos(angle * 12)
        if d < size * 0.18:
            return (255, 200, 40, 255)
        if d < size / 2 - 2 and ray > 0.75 and d < size * (0.3 + 0.2 * ray):
            return (255, 235, 130, 230)
        return CLEAR
    return pixel


def banner(width, height):
    def pixel(x, y):
        if y < 4 or y >= height - 4:
            return (255, 210, 60, 255)
        return (150, 20, 40, 235)
    return pixel


def main():
    write_png(os.path.join(OUT, "lumora20_bar_fill.png"), 128, 16, rounded_bar(128, 16, (255, 255, 255, 255)))
    write_png(os.path.join(OUT, "lumora20_bar_track.png"), 128, 16, rounded_bar(128, 16, (30, 34, 44, 255)))
    write_png(os.path.join(OUT, "lumora20_sensei_fill.png"), 128, 8, rounded_bar(128, 8, (255, 196, 0, 255)))
    write_png(os.path.join(OUT, "lumora20_sensei_marker.png"), 16, 16, marker(16))
    write_png(os.path.join(OUT, "lumora20_big_pot_burst.png"), 160, 160, coin_burst(160), scale=2)
    write_png(os.path.join(OUT, "lumora20_big_pot_banner.png"), 256, 64, banner(256, 64), scale=2)


if __name__ == "__main__":
    main()
