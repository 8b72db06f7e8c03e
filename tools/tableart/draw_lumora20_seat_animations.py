#!/usr/bin/env python3
"""Draws the fast cash seat's level-up animations: one Spine skeleton, its
atlas and atlas page (a gold ring that bursts over the avatar, a green
ribbon that sweeps over the seat plate).

Standard library only. The skeleton (4.1 JSON) holds "avatarLevelUp0" ...
"avatarLevelUp7" (the ring over the avatar, one per level left; the ring
grows with the level), "seatLevelUp0" ... "seatLevelUp3" (the ribbon per
level) and "seatLevelUpDefault" (the ribbon for every other level). Each
has its own length, so that a test tells them apart by it: the rings
0.5 s + 20 ms per level, the ribbons 0.7 s + 20 ms per level, the default
ribbon 0.9 s. Output: assets/table/lumora20/. Run it again after changing a
drawing and commit its output beside it.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table", "lumora20")
CLEAR = (0, 0, 0, 0)
GOLD = (255, 196, 0, 255)
GREEN = (0, 200, 120, 255)

ATLAS = """levelup.png
size: 128, 64
filter: Linear, Linear
ring
bounds: 0, 0, 64, 64
ribbon
bounds: 64, 0, 64, 16
"""


def page(x, y):
    if x < 64:
        d = math.hypot(x - 31.5, y - 31.5)
        return GOLD if 22 <= d <= 31 else CLEAR
    if y < 16:
        return GREEN
    return CLEAR


def ring(level):
    grow = 1 + level * 0.1
    end = 0.5 + 0.02 * level
    return {"bones": {"ring": {"scale": [{"time": 0, "x": 0.5, "y": 0.5}, {"time": end / 2, "x": grow, "y": grow},
                                         {"time": end, "x": 0.5, "y": 0.5}]}}}


def ribbon(end):
    return {"bones": {"ribbon": {"translate": [{"time": 0, "x": -60}, {"time": end, "x": 60}]}}}


def skeleton():
    animations = {}
    for level in range(8):
        animations["avatarLevelUp%d" % level] = ring(level)
    for level in range(4):
        animations["seatLevelUp%d" % level] = ribbon(0.7 + 0.02 * level)
    animations["seatLevelUpDefault"] = ribbon(0.9)
    return {
        "skeleton": {"spine": "4.1.17", "x": -100, "y": -35, "width": 200, "height": 70},
        "bones": [
            {"name": "root"},
            {"name": "ring", "parent": "root"},
            {"name": "ribbon", "parent": "root"},
        ],
        "slots": [
            {"name": "ring", "bone": "ring", "attachment": "ring"},
            {"name": "ribbon", "bone": "ribbon", "attachment": "ribbon"},
        ],
        "skins": [{"name": "default", "attachments": {
            "ring": {"ring": {"width": 64, "height": 64}},
            "ribbon": {"ribbon": {"width": 80, "height": 20}},
        }}],
        "animations": animations,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "levelup.png"), 128, 64, page)
    with open(os.path.join(OUT, "levelup.atlas"), "w") as atlas:
        atlas.write(ATLAS)
    with open(os.path.join(OUT, "levelup.json"), "w") as data:
        json.dump(skeleton(), data, indent=1)
        data.write("\n")


if __name__ == "__main__":
    main()
