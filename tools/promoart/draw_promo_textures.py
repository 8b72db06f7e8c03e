#!/usr/bin/env python3
"""Draws the textures of the jackpot format's promotions into
assets/promotions/:

  tridoboost/neon/badge.png  the boost theme "neon": a magenta lightning bolt
                             on a round violet plate;
  tridoboost/neon/frame.png  its frame: a violet border around a clear middle;
  tridora21/wheel.png        the token wheel: eight gold and teal segments
                             around a dark hub;
  tridora21/token.png        a gold token with a darker rim.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "promotions")
CLEAR = (0, 0, 0, 0)
VIOLET = (94, 53, 177, 255)
MAGENTA = (236, 64, 122, 255)
GOLD = (255, 193, 7, 255)
DARK_GOLD = (191, 144, 0, 255)
TEAL = (0, 150, 136, 255)
HUB = (33, 33, 33, 255)


def badge(x, y):
    cx, cy = x - 24, y - 24
    if cx * cx + cy * cy > 22 * 22:
        return CLEAR
    # The bolt: two slanted bands meeting at the middle.
    if -2 <= cx + (cy + 12) * 0.5 <= 4 and -14 <= cy <= 1:
        return MAGENTA
    if -4 <= cx + (cy - 12) * 0.5 <= 2 and -1 <= cy <= 14:
        return MAGENTA
    return VIOLET


def frame(x, y):
    return VIOLET if x < 4 or y < 4 or x >= 60 or y >= 60 else CLEAR


def wheel(x, y):
    cx, cy = x - 32, y - 32
    radius = math.hypot(cx, cy)
    if radius > 30:
        return CLEAR
    if radius < 8:
        return HUB
    segment = int((math.atan2(cy, cx) + math.pi) / (math.pi / 4)) % 8
    return GOLD if segment % 2 == 0 else TEAL


def token(x, y):
    radius = math.hypot(x - 16, y - 16)
    if radius > 15:
        return CLEAR
    return DARK_GOLD if radius > 12 else GOLD


def main():
    pictures = [
        ("tridoboost/neon/badge.png", 48, 48, badge),
        ("tridoboost/neon/frame.png", 64, 64, frame),
        ("tridora21/wheel.png", 64, 64, wheel),
        ("tridora21/token.png", 32, 32, token),
    ]
    for name, width, height, pixel in pictures:
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, width, height, pixel)


if __name__ == "__main__":
    main()
