#!/usr/bin/env python3
"""Draws the table backgrounds of the board views into the asset set.

Standard library only. Background 2 of the texture services (a green oval
in a dark wooden rail on a midnight ground) and background 12, the jackpot
sit-and-go table's (a violet oval in the same rail on a deep plum ground,
the one the double's draw names), each in the six parts the background
control puts on its images: the landscape felt (960 x 540) cut into left,
middle and right thirds "N-0", "N-1", "N-2", and the portrait felt
(540 x 960) cut into top, middle and bottom thirds "N-0p", "N-1p", "N-2p",
into assets/media/backgrounds/. Run it again after changing a drawing and
commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "media", "backgrounds")
RAIL = (92, 52, 26, 255)
RAIL_EDGE = (150, 96, 48, 255)

# Background id -> (ground, felt, felt line).
FELTS = {
    2: ((12, 18, 34, 255), (22, 120, 70, 255), (40, 150, 92, 255)),
    12: ((30, 12, 40, 255), (96, 44, 150, 255), (140, 90, 196, 255)),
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
