#!/usr/bin/env python3
"""Draws the prize drop's table pictures into assets/table/prizedrop/:

  drop.png, drop.atlas, drop.json  the table animation's Spine skeleton (4.1
                                   JSON) with its atlas and page: a gold coin
                                   that falls into the middle of the table and
                                   bursts into a ring of rays, as "drop" (wide
                                   tables) and "drop_portrait" (shorter fall);
  tier_icon.png                    the win popup's tier icon, a white gem that
                                   the configuration's tier colour tints;
  popup_panel.png                  the win popup's dark rounded panel.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table", "prizedrop")
CLEAR = (0, 0, 0, 0)
GOLD = (255, 193, 7, 255)
DARK_GOLD = (204, 140, 0, 255)
RAY = (255, 236, 140, 255)
WHITE = (255, 255, 255, 255)

ATLAS = """drop.png
size: 128, 64
filter: Linear, Linear
coin
bounds: 0, 0, 64, 64
ray
bounds: 64, 0, 16, 64
"""


def page(x, y):
    if x < 64:
        d = math.hypot(x - 32, y - 32)
        if d > 30:
            return CLEAR
        if d > 24:
            return DARK_GOLD
        # The coin's star.
        angle = math.atan2(y - 32, x - 32)
        star = 10 + 8 * math.cos(5 * angle)
        return WHITE if d < star else GOLD
    if x < 80:
        # A ray: wide at its foot, pointed at its tip.
        half = 7 * (1 - y / 64)
        return RAY if abs(x - 72) <= half else CLEAR
    return CLEAR


def skeleton():
    rays = [{"name": "ray%d" % i, "parent": "burst", "rotation": i * 45} for i in range(8)]
    ray_slots = [{"name": "ray%d" % i, "bone": "ray%d" % i, "attachment": "ray", "blend": "additive"}
                 for i in range(8)]
    ray_attachments = {"ray%d" % i: {"ray": {"x": 0, "y": 40, "width": 16, "height": 64}} for i in range(8)}

    def drop(fall):
        return {
            "bones": {
                "coin": {"translate": [{"time": 0, "y": fall}, {"time": 0.6, "y": 0}],
                         "rotate": [{"time": 0}, {"time": 0.6, "value": 360}]},
                "burst": {"scale": [{"time": 0, "x": 0.01, "y": 0.01}, {"time": 0.6, "x": 0.01, "y": 0.01},
                                    {"time": 1.0, "x": 1.4, "y": 1.4}],
                          "rotate": [{"time": 0.6}, {"time": 1.4, "value": 60}]},
            },
            "slots": {"coin": {"rgba": [{"time": 1.0, "color": "ffffffff"}, {"time": 1.4, "color": "ffffff00"}]}},
        }

    return {
        "skeleton": {"spine": "4.1.17", "x": -120, "y": -120, "width": 240, "height": 240},
        "bones": [{"name": "root"}, {"name": "coin", "parent": "root"}, {"name": "burst", "parent": "root"}] + rays,
        "slots": ray_slots + [{"name": "coin", "bone": "coin", "attachment": "coin"}],
        "skins": [{"name": "default", "attachments": dict(ray_attachments, coin={"coin": {"width": 96, "height": 96}})}],
        "animations": {"drop": drop(100), "drop_portrait": drop(80)},
    }


def gem(x, y):
    # A cut gem: a flat top over a point, with lighter facets on the left.
    cx, top, girdle, bottom = 32, 10, 26, 56
    if top <= y < girdle:
        half = 14 + 12 * (y - top) / (girdle - top)
        if abs(x - cx) <= half:
            return WHITE if x < cx else (230, 230, 230, 255)
    if girdle <= y < bottom:
        half = 26 * (bottom - y) / (bottom - girdle)
        if abs(x - cx) <= half:
            return (240, 240, 240, 255) if x < cx else (205, 205, 205, 255)
    return CLEAR


def panel(width, height):
    def pixel(x, y):
        r = 18
        cx = min(max(x, r), width - 1 - r)
        cy = min(max(y, r), height - 1 - r)
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return CLEAR
        return (255, 193, 7, 255) if d > r - 3 else (22, 30, 48, 235)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "drop.png"), 128, 64, page)
    with open(os.path.join(OUT, "drop.atlas"), "w") as atlas:
        atlas.write(ATLAS)
    with open(os.path.join(OUT, "drop.json"), "w") as data:
        json.dump(skeleton(), data, indent=1)
        data.write("\n")
    write_png(os.path.join(OUT, "tier_icon.png"), 64, 64, gem)
    write_png(os.path.join(OUT, "popup_panel.png"), 420, 120, panel(420, 120))


if __name__ == "__main__":
    main()
