#!/usr/bin/env python3
"""Draws the new-ticket gift scene: its Spine skeleton, atlas and atlas page
(a red gift box with a gold lid and a white sparkle) and the ticket card.

Standard library only. The skeleton (4.1 JSON) holds the scene's four
animations: "gift_open" (the lid lifts once), "gift_loop" (the lid wiggles,
repeated until the player taps), "gift_reveal" (the lid flies off and the
box shrinks away) and "gift_sparkle" (the sparkle turning behind the box).
The same files go to assets/lobby/gift/ and, for the tests, to
tests/data/spine/gift/. Run it again after changing a drawing and commit its
output beside it.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUTS = [os.path.join(ROOT, "assets", "lobby", "gift"), os.path.join(ROOT, "tests", "data", "spine", "gift")]
CLEAR = (0, 0, 0, 0)
BOX = (214, 40, 57, 255)
RIBBON = (255, 213, 79, 255)
LID = (255, 193, 7, 255)

ATLAS = """gift.png
size: 128, 128
filter: Linear, Linear
box
bounds: 0, 0, 64, 64
lid
bounds: 64, 0, 64, 24
sparkle
bounds: 64, 32, 32, 32
"""


def page(x, y):
    if x < 64 and y < 64:
        # The box with its ribbon.
        return RIBBON if 28 <= x < 36 else BOX
    if x >= 64 and y < 24:
        return RIBBON if 92 <= x < 100 else LID
    if 64 <= x < 96 and 32 <= y < 64:
        dx, dy = abs(x - 79.5), abs(y - 47.5)
        return (255, 255, 255, 255) if dx * dy < 12 and dx + dy < 16 else CLEAR
    return CLEAR


def skeleton():
    return {
        "skeleton": {"spine": "4.1.17", "x": -80, "y": -10, "width": 160, "height": 160},
        "bones": [
            {"name": "root"},
            {"name": "box", "parent": "root", "y": 40},
            {"name": "lid", "parent": "box", "y": 40},
            {"name": "sparkle", "parent": "root", "y": 70},
        ],
        "slots": [
            {"name": "sparkle", "bone": "sparkle", "attachment": "sparkle"},
            {"name": "box", "bone": "box", "attachment": "box"},
            {"name": "lid", "bone": "lid", "attachment": "lid"},
        ],
        "skins": [{"name": "default", "attachments": {
            "sparkle": {"sparkle": {"width": 96, "height": 96}},
            "box": {"box": {"width": 80, "height": 80}},
            "lid": {"lid": {"width": 96, "height": 30}},
        }}],
        "animations": {
            "gift_open": {"bones": {"lid": {"translate": [{"time": 0}, {"time": 0.3, "y": 14}, {"time": 0.6}]}}},
            "gift_loop": {"bones": {"lid": {"rotate": [{"time": 0, "value": -6}, {"time": 0.4, "value": 6},
                                                       {"time": 0.8, "value": -6}]}}},
            "gift_reveal": {"bones": {
                "lid": {"translate": [{"time": 0}, {"time": 0.5, "x": 40, "y": 140}],
                        "rotate": [{"time": 0}, {"time": 0.5, "value": -50}]},
                "box": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 0.01, "y": 0.01}]}}},
            "gift_sparkle": {"bones": {"sparkle": {"rotate": [{"time": 0}, {"time": 0.5, "value": 180},
                                                               {"time": 1, "value": 360}]}}},
        },
    }


def card(width, height):
    def pixel(x, y):
        r = 16
        cx = min(max(x, r), width - 1 - r)
        cy = min(max(y, r), height - 1 - r)
        if math.hypot(x - cx, y - cy) > r:
            return CLEAR
        if y < 48:
            return (0, 121, 107, 255)
        if abs(x - width * 0.72) < 1.5 and y % 8 < 4:
            return (170, 170, 170, 255)
        return (250, 247, 240, 255)
    return pixel


def main():
    for out in OUTS:
        os.makedirs(out, exist_ok=True)
        write_png(os.path.join(out, "gift.png"), 128, 128, page)
        with open(os.path.join(out, "gift.atlas"), "w") as atlas:
            atlas.write(ATLAS)
        with open(os.path.join(out, "gift.json"), "w") as data:
            json.dump(skeleton(), data, indent=1)
            data.write("\n")
    write_png(os.path.join(ROOT, "assets", "lobby", "gift_ticket_card.png"), 400, 200, card(400, 200))


if __name__ == "__main__":
    main()
