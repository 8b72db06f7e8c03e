#!/usr/bin/python3
"""Draws the atlas pages of the skeletal animation's tests and of the controls
gallery, with the atlas text and skeleton that go with the gallery's page.

  draw_pages.py <tests/data/spine> <assets/controls/spine>
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "art"))
from png_writer import write_png  # noqa: E402


def blocks(x, y):
    """Three 32 x 32 blocks: opaque red, opaque green, white at half alpha."""
    if x < 32:
        return (255, 0, 0, 255)
    if x < 64:
        return (0, 255, 0, 255)
    return (255, 255, 255, 128)


def figure(x, y):
    """A 64 x 64 page: a yellow disc (head), a blue block (body), an orange bar (arm)."""
    if y < 32 and x < 32:
        inside = math.hypot(x - 15.5, y - 15.5) <= 15
        return (250, 210, 40, 255) if inside else (0, 0, 0, 0)
    if y < 32:
        return (40, 90, 220, 255)
    if x < 64 and y < 40:
        return (240, 130, 30, 255)
    return (0, 0, 0, 0)


GALLERY_ATLAS = """figure.png
size: 64, 64
filter: Linear, Linear
head
bounds: 0, 0, 32, 32
body
bounds: 32, 0, 32, 32
arm
bounds: 0, 32, 64, 8
"""


def gallery_skeleton():
    return {
        "skeleton": {"spine": "4.1.17", "x": -60, "y": -10, "width": 120, "height": 120},
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root", "y": 40, "rotation": 90, "length": 40},
            {"name": "head", "parent": "body", "x": 50},
            {"name": "arm", "parent": "body", "x": 30, "rotation": -120, "length": 40},
        ],
        "slots": [
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "arm", "bone": "arm", "attachment": "arm"},
            {"name": "head", "bone": "head", "attachment": "head"},
        ],
        "skins": [{"name": "default", "attachments": {
            "body": {"body": {"x": 20, "rotation": -90, "width": 40, "height": 60}},
            "arm": {"arm": {"x": 20, "width": 40, "height": 8}},
            "head": {"head": {"rotation": -90, "width": 36, "height": 36}},
        }}],
        "animations": {"wave": {"bones": {"arm": {"rotate": [
            {"time": 0}, {"time": 0.5, "value": 60}, {"time": 1}]}}}},
    }


def main():
    tests, assets = sys.argv[1], sys.argv[2]
    write_png(os.path.join(tests, "blocks.png"), 96, 32, blocks)
    os.makedirs(assets, exist_ok=True)
    write_png(os.path.join(assets, "figure.png"), 64, 64, figure)
    with open(os.path.join(assets, "figure.atlas"), "w") as out:
        out.write(GALLERY_ATLAS)
    with open(os.path.join(assets, "figure.json"), "w") as out:
        json.dump(gallery_skeleton(), out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
