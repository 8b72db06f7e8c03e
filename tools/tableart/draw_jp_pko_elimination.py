#!/usr/bin/env python3
"""Draws the jackpot knockout pictures of the tournament table: the bounty
popup's level labels and the elimination scene's Spine skeleton.

Level labels (standard library): "level_label_<n>.png" (n = 1..4), a
plate with n gold pips, and "level_label_<n>_en.png", the same plate with
a white stripe under the pips, which a test tells apart from the plain one
by that stripe. The skeleton (4.1 JSON) holds "JB_pop_up_animation_base"
and "JB_pop_up_level1" ... "JB_pop_up_level4" (a burst of the plate behind
the scene's text; lengths 10.0 s + 0.1 s per level, the base 9.5 s, so a
test tells them apart by their duration) and "scan_lines" (a band sweeping
down, 1 s); their atlas page is drawn with cairo at twice the size the
burst shows at, in a violet dark enough for the won amount's light colours
to read on it. Output: assets/table/mttjppko/. Run it again after changing a
drawing and commit its output beside it.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import SCALE, colour, disc, write_picture  # noqa: E402
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table", "mttjppko")
CLEAR = (0, 0, 0, 0)
PLATE = (40, 24, 64, 255)
GOLD = (255, 196, 0, 255)
WHITE = (255, 255, 255, 255)
VIOLET = (96, 36, 156)
CYAN = (80, 220, 255)

LEVELS = 4
LABEL_W, LABEL_H = 96, 24

# The burst's 64-unit attachment shows at up to 192 window pixels (its
# bone scales it by 3, the scene's 400 x 400 box on the 2048-wide stage of
# a 1024-wide window by 1); the scan band beside it is stretched anyway.
BURST = 192
SCAN_W, SCAN_H = 32, 4
ATLAS = """elimination.png
size: {page_w}, {page_h}
filter: Linear, Linear
burst
bounds: 0, 0, {burst}, {burst}
scan
bounds: {burst}, 0, {scan_w}, {scan_h}
""".format(page_w=(BURST + SCAN_W) * SCALE, page_h=BURST * SCALE, burst=BURST * SCALE, scan_w=SCAN_W * SCALE,
           scan_h=SCAN_H * SCALE)


def label(level, stripe):
    def pixel(x, y):
        if x < 2 or y < 2 or x >= LABEL_W - 2 or y >= LABEL_H - 2:
            return GOLD
        pip = (x - 8) // 16
        if 0 <= pip < level and (x - 8) % 16 < 10 and 6 <= y < 14:
            return GOLD
        if stripe and 17 <= y < 20 and 8 <= x < LABEL_W - 8:
            return WHITE
        return PLATE
    return pixel


def page(context):
    colour(context, VIOLET)
    disc(context, BURST / 2, BURST / 2, BURST / 2 - 1)
    context.fill()
    colour(context, CYAN, 160)
    context.rectangle(BURST, 0, SCAN_W, SCAN_H)
    context.fill()


def burst(end):
    return {"bones": {"burst": {"scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 0.5, "x": 3, "y": 3},
                                          {"time": end, "x": 3, "y": 3}]}}}


def skeleton():
    animations = {"JB_pop_up_animation_base": burst(9.5)}
    for level in range(1, LEVELS + 1):
        animations["JB_pop_up_level%d" % level] = burst(10.0 + 0.1 * level)
    animations["scan_lines"] = {"bones": {"scan": {"translate": [{"time": 0, "y": 120}, {"time": 1, "y": -120}]}}}
    return {
        "skeleton": {"spine": "4.1.17", "x": -100, "y": -100, "width": 200, "height": 200},
        "bones": [{"name": "root"}, {"name": "burst", "parent": "root"}, {"name": "scan", "parent": "root"}],
        "slots": [
            {"name": "burst", "bone": "burst", "attachment": "burst"},
            {"name": "scan", "bone": "scan", "attachment": "scan"},
        ],
        "skins": [{"name": "default", "attachments": {
            "burst": {"burst": {"width": 64, "height": 64}},
            "scan": {"scan": {"width": 400, "height": 8}},
        }}],
        "animations": animations,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for level in range(1, LEVELS + 1):
        write_png(os.path.join(OUT, "level_label_%d.png" % level), LABEL_W, LABEL_H, label(level, False))
        write_png(os.path.join(OUT, "level_label_%d_en.png" % level), LABEL_W, LABEL_H, label(level, True))
    write_picture(os.path.join(OUT, "elimination.png"), BURST + SCAN_W, BURST, page)
    with open(os.path.join(OUT, "elimination.atlas"), "w") as atlas:
        atlas.write(ATLAS)
    with open(os.path.join(OUT, "elimination.json"), "w") as data:
        json.dump(skeleton(), data, indent=1)
        data.write("\n")


if __name__ == "__main__":
    main()
