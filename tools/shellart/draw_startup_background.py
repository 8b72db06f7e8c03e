#!/usr/bin/env python3
"""Draws the start-up module's background and its message box into
assets/startup/.

A card-table green that darkens from the middle to the edges, behind the
start-up's messages; the message box's dark panel with a light edge, and its
gold button with a darker rim, under the button's label. Run it again after
changing the drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "startup")

FELT_MIDDLE = (30, 110, 60)
FELT_EDGE = (10, 48, 26)
SIZE = 64

PANEL = (16, 30, 22, 235)
PANEL_EDGE = (120, 170, 135, 255)
PANEL_WIDTH, PANEL_HEIGHT = 240, 112
BUTTON = (232, 176, 48, 255)
BUTTON_RIM = (150, 104, 18, 255)
BUTTON_WIDTH, BUTTON_HEIGHT = 96, 32


def background(x, y):
    middle = (SIZE - 1) / 2.0
    t = min(1.0, math.hypot(x - middle, y - middle) / (middle * math.sqrt(2)))
    return tuple(round(a + (b - a) * t) for a, b in zip(FELT_MIDDLE, FELT_EDGE)) + (255,)


def framed(width, height, fill, edge, thickness):
    def pixel(x, y):
        inside = thickness <= x < width - thickness and thickness <= y < height - thickness
        return fill if inside else edge
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "startup_background.png"), SIZE, SIZE, background)
    write_png(os.path.join(OUT, "startup_box_panel.png"), PANEL_WIDTH, PANEL_HEIGHT,
              framed(PANEL_WIDTH, PANEL_HEIGHT, PANEL, PANEL_EDGE, 2))
    write_png(os.path.join(OUT, "startup_box_button.png"), BUTTON_WIDTH, BUTTON_HEIGHT,
              framed(BUTTON_WIDTH, BUTTON_HEIGHT, BUTTON, BUTTON_RIM, 2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
