#!/usr/bin/env python3
"""Draws the fast cash table's felts by stakes into the asset set.

Standard library only. Backgrounds 4000 (the fast cash default) and 4001 to
4003 (micro, low and high stakes, as "stakesThemedData" of the fast cash
table definition names them), each in the six parts the background control
puts on its images: the landscape felt (960 x 540) cut into thirds "N-0",
"N-1", "N-2", and the portrait felt (540 x 960) cut into "N-0p", "N-1p",
"N-2p", into assets/media/backgrounds/. The felts differ by colour, so that
a picture shows which one a table chose. Run it again after changing a
drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "media", "backgrounds")
RAIL = (40, 40, 48, 255)
RAIL_EDGE = (200, 170, 60, 255)

# Background id -> (ground, felt, felt line).
FELTS = {
    4000: ((10, 12, 40, 255), (30, 60, 140, 255), (60, 96, 180, 255)),
    4001: ((8, 30, 30, 255), (20, 130, 130, 255), (50, 170, 170, 255)),
    4002: ((30, 10, 36, 255), (120, 40, 140, 255), (160, 80, 180, 255)),
    4003: ((36, 10, 12, 255), (150, 30, 40, 255), (200, 70, 80, 255)),
}


def felt(width, height, ground, colour, line):
    """The pixel function of a whole felt of the size and colours."""
    half_w = width / 2 - 8
    half_h = height / 2 - 8

    def pixel(x, y):
        u = (x - width / 2) / half_w
        v = (y - height / 2) / half_h
        d = u * u + v * v
        if d > 1.0:
            return ground
        if d > 0.93:
            return RAIL_EDGE
        if d > 0.80:
            return RAIL
        if 0.52 < d < 0.535:
            return line
        return colour

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    for background, (ground, colour, line) in FELTS.items():
        landscape = felt(960, 540, ground, colour, line)
        for part in range(3):
            write_png(os.path.join(OUT, "%d-%d.png" % (background, part)), 320, 540,
                      lambda x, y, p=part, f=landscape: f(x + 320 * p, y))
        portrait = felt(540, 960, ground, colour, line)
        for part in range(3):
            write_png(os.path.join(OUT, "%d-%dp.png" % (background, part)), 540, 320,
                      lambda x, y, p=part, f=portrait: f(x, y + 320 * p))


if __name__ == "__main__":
    main()
