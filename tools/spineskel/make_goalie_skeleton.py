#!/usr/bin/python3
"""Writes the penalty shoot-out's goalie: its 4.1 skeleton JSON, its atlas
and its atlas page into assets/games/penalty/goalie/.

The skeleton's box is the goal's mouth (1200 x 480, its origin on the goal
line's middle, y up), so laid over the goal it needs no scaling. Its
animations: "idle" (a sway, looped while the player picks a zone) and
"dive_0" .. "dive_5", one per kick zone (0-2 under the bar from the left,
3-5 along the ground), ending with the keeper's body over that zone.

  make_goalie_skeleton.py

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
from png_writer import write_png  # noqa: E402

OUT = os.path.join(ROOT, "assets", "games", "penalty", "goalie")
CLEAR = (0, 0, 0, 0)
# The keeper's kit, his gloves, his skin and his socks.
KIT = (150, 60, 220, 255)
GLOVE = (140, 240, 60, 255)
SKIN = (240, 200, 160, 255)
SOCKS = (40, 40, 60, 255)

ATLAS = """goalie.png
size: 128, 128
filter: Linear, Linear
kit
bounds: 0, 0, 48, 80
head
bounds: 48, 0, 32, 32
glove
bounds: 80, 0, 24, 24
leg
bounds: 48, 32, 20, 64
"""

# Per zone: where the hips go (from their place at rest), the body's turn
# and the arms' angles to the body (left, right; 90 is overhead) at the end
# of the dive.
DIVES = [
    (-380, 120, 65, 100, 80),
    (0, 150, 0, 110, 70),
    (380, 120, -65, 100, 80),
    (-330, -70, 80, 100, 80),
    (0, -50, 0, 200, -20),
    (330, -70, -80, 100, 80),
]
ARM_LEFT = 150
ARM_RIGHT = 30


def page(x, y):
    if x < 48 and y < 80:
        return KIT
    if 48 <= x < 80 and y < 32:
        return SKIN if math.hypot(x - 63.5, y - 15.5) <= 16 else CLEAR
    if 80 <= x < 104 and y < 24:
        return GLOVE if math.hypot(x - 91.5, y - 11.5) <= 12 else CLEAR
    if 48 <= x < 68 and 32 <= y < 96:
        return SOCKS
    return CLEAR


def dive(x, y, turn, left, right):
    return {"bones": {
        "body": {"translate": [{"time": 0}, {"time": 0.35, "x": x, "y": y}, {"time": 0.6, "x": x, "y": y}],
                 "rotate": [{"time": 0}, {"time": 0.35, "value": turn}, {"time": 0.6, "value": turn}]},
        "armL": {"rotate": [{"time": 0}, {"time": 0.3, "value": left - ARM_LEFT},
                            {"time": 0.6, "value": left - ARM_LEFT}]},
        "armR": {"rotate": [{"time": 0}, {"time": 0.3, "value": right - ARM_RIGHT},
                            {"time": 0.6, "value": right - ARM_RIGHT}]},
    }}


def skeleton():
    animations = {"idle": {"bones": {
        "body": {"translate": [{"time": 0}, {"time": 0.5, "y": 8}, {"time": 1}]},
        "armL": {"rotate": [{"time": 0}, {"time": 0.5, "value": -8}, {"time": 1}]},
        "armR": {"rotate": [{"time": 0}, {"time": 0.5, "value": 8}, {"time": 1}]},
    }}}
    for zone, pose in enumerate(DIVES):
        animations["dive_%d" % zone] = dive(*pose)
    return {
        "skeleton": {"spine": "4.1.17", "x": -600, "y": 0, "width": 1200, "height": 480},
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root", "y": 130},
            {"name": "head", "parent": "body", "y": 180},
            {"name": "armL", "parent": "body", "x": -40, "y": 140, "rotation": ARM_LEFT, "length": 80},
            {"name": "gloveL", "parent": "armL", "x": 80},
            {"name": "armR", "parent": "body", "x": 40, "y": 140, "rotation": ARM_RIGHT, "length": 80},
            {"name": "gloveR", "parent": "armR", "x": 80},
            {"name": "legL", "parent": "body", "x": -24},
            {"name": "legR", "parent": "body", "x": 24},
        ],
        "slots": [
            {"name": "legL", "bone": "legL", "attachment": "leg"},
            {"name": "legR", "bone": "legR", "attachment": "leg"},
            {"name": "armL", "bone": "armL", "attachment": "arm"},
            {"name": "armR", "bone": "armR", "attachment": "arm"},
            {"name": "torso", "bone": "body", "attachment": "kit"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "gloveL", "bone": "gloveL", "attachment": "glove"},
            {"name": "gloveR", "bone": "gloveR", "attachment": "glove"},
        ],
        "skins": [{"name": "default", "attachments": {
            "legL": {"leg": {"y": -60, "width": 36, "height": 120}},
            "legR": {"leg": {"y": -60, "width": 36, "height": 120}},
            "armL": {"arm": {"path": "kit", "x": 40, "rotation": 90, "width": 28, "height": 80}},
            "armR": {"arm": {"path": "kit", "x": 40, "rotation": 90, "width": 28, "height": 80}},
            "torso": {"kit": {"y": 75, "width": 96, "height": 150}},
            "head": {"head": {"width": 56, "height": 56}},
            "gloveL": {"glove": {"width": 44, "height": 44}},
            "gloveR": {"glove": {"width": 44, "height": 44}},
        }}],
        "animations": animations,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "goalie.png"), 128, 128, page)
    with open(os.path.join(OUT, "goalie.atlas"), "w") as atlas:
        atlas.write(ATLAS)
    with open(os.path.join(OUT, "goalie.json"), "w") as data:
        json.dump(skeleton(), data, indent=1)
        data.write("\n")


if __name__ == "__main__":
    main()
