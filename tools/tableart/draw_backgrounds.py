#!/usr/bin/env python3
"""Draws the table backgrounds of the board views into the asset set.

Standard library only. Background 2 of the texture services, in the six
parts the background control puts on its images: the landscape felt (a
green oval in a dark wooden rail on a midnight ground, 960 x 540) cut into
left, middle and right thirds "2-0", "2-1", "2-2", and the portrait felt
(540 x 960) cut into top, middle and bottom thirds "2-0p", "2-1p", "2-2p",
into assets/media/backgrounds/. Run it again after changing a drawing and
commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "media", "backgrounds")
GROUND = (12, 18, 34, 255)
RAIL = (92, 52, 26, 255)
RAIL_EDGE = (150, 96, 48, 255)
FELT = (22, 120, 70, 255)
FELT_LINE = (40, 150, 92, 255)


def felt(width, height):
    """The pixel function of a whole felt of the size."""
    half_w = width / 2 - 8
    half_h = height / 2 - 8

    def pixel(x, y):
        u = (x + 0.5 - width / 2) / half_w
        v = (y + 0.5 - height / 2) / half_h
        d = u * u + v * v
        if d > 1.0:
            return GROUND
        if d > 0.93:
            return RAIL_EDGE
        if d > 0.80:
            return RAIL
        if 0.52 < d < 0.535:
            return FELT_LINE
        return FELT

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    landscape = felt(960, 540)
    for part in range(3):
        write_png(os.path.join(OUT, "2-%d.png" % part), 320, 540,
                  lambda x, y, p=part: landscape(x + 320 * p, y))
    portrait = felt(540, 960)
    for part in range(3):
        write_png(os.path.join(OUT, "2-%dp.png" % part), 540, 320,
                  lambda x, y, p=part: portrait(x, y + 320 * p))


if __name__ == "__main__":
    main()
