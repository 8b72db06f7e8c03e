#!/usr/bin/env python3
"""Draws the pictures of the shell's loading screen into assets/shell/.

Standard library only: each picture is computed pixel by pixel (a gradient,
a chip-like logo of rings and a spade, the progress bar's track and fill)
and written as an RGBA PNG. Run it again after changing a drawing and
commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "shell")

NAVY_TOP = (16, 32, 64)
NAVY_BOTTOM = (8, 12, 28)
GOLD = (255, 193, 7)
DARK = (24, 24, 24)
TRACK = (60, 60, 60)
FILL = (76, 175, 80)


def background(x, y):
    t = y / 63.0
    return tuple(round(a + (b - a) * t) for a, b in zip(NAVY_TOP, NAVY_BOTTOM)) + (255,)


def in_spade(px, py):
    """A spade in the unit square centred on (0, 0), y down."""
    lobes = (px + 0.22) ** 2 + (py - 0.02) ** 2 < 0.05 or (px - 0.22) ** 2 + (py - 0.02) ** 2 < 0.05
    top = py < 0.05 and abs(px) < (py + 0.42) * 0.95 and py > -0.42
    stem = 0.05 <= py < 0.38 and abs(px) < 0.04 + (py - 0.05) * 0.45
    return lobes or top or stem


def logo(x, y):
    # A gold chip with a dark ring and a dark spade in its middle, on
    # transparency; the edge is blended over one pixel.
    size = 128
    cx = cy = (size - 1) / 2.0
    r = math.hypot(x - cx, y - cy) / (size / 2.0)
    if r > 1.0:
        return (0, 0, 0, 0)
    coverage = min(1.0, (1.0 - r) * size / 2.0)
    colour = GOLD
    if 0.72 < r < 0.82:
        colour = DARK
    elif in_spade((x - cx) / (size * 0.55), (y - cy) / (size * 0.55)):
        colour = DARK
    return colour + (round(255 * coverage),)


def solid(colour):
    return lambda x, y: colour + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "loading_background.png"), 64, 64, background)
    write_png(os.path.join(OUT, "loading_logo.png"), 128, 128, logo)
    write_png(os.path.join(OUT, "loading_bar_track.png"), 32, 16, solid(TRACK))
    write_png(os.path.join(OUT, "loading_bar_fill.png"), 32, 16, solid(FILL))
    return 0


if __name__ == "__main__":
    sys.exit(main())
