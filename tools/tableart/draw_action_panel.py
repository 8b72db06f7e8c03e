#!/usr/bin/env python3
"""Draws the pictures of the hero's action panel into assets/table/.

Standard library only: the action buttons (rounded plates with a light rim,
120 x 40, stretched to their places): red for fold, blue for check and call,
green for bet and raise, grey for the bet entry's small buttons and the
keypad's keys; the keypad's dark ground, the check box's square with its
tick and the bet slider's knob, a filled disc (both white, so that their
colours tint them). Run it again after changing
a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
RIM = (235, 235, 240, 255)
PLATES = {
    "action_fold": (178, 34, 34, 255),
    "action_passive": (30, 90, 180, 255),
    # Dark enough for a white caption at 4.5:1.
    "action_aggressive": (26, 120, 52, 255),
    "action_small": (70, 78, 90, 255),
}
WIDTH = 120
HEIGHT = 40
RADIUS = 10


def inside_rounded(x, y, width, height, radius, inset):
    left, top = inset, inset
    right, bottom = width - inset, height - inset
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def plate(color):
    def pixel(x, y):
        if not inside_rounded(x, y, WIDTH, HEIGHT, RADIUS, 0):
            return CLEAR
        if not inside_rounded(x, y, WIDTH, HEIGHT, RADIUS - 2, 2):
            return RIM
        return color
    return pixel


def panel_pixel(x, y):
    if not inside_rounded(x, y, 64, 64, 12, 0):
        return CLEAR
    return (16, 22, 30, 225)


def check_pixel(x, y, size=24):
    # A square outline, and a tick inside it.
    if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
        return (255, 255, 255, 255)
    if 6 <= x < 11 and abs(y - (x + 6)) <= 1.5:
        return (255, 255, 255, 255)
    if 10 <= x < 19 and abs(y - (26 - x)) <= 1.5:
        return (255, 255, 255, 255)
    return CLEAR


def knob_pixel(x, y, size=32):
    # A disc with a soft edge: the coverage of the pixel by the circle.
    r = size / 2
    d = ((x - r) ** 2 + (y - r) ** 2) ** 0.5
    alpha = max(0.0, min(1.0, r - d))
    return (255, 255, 255, round(255 * alpha)) if alpha > 0 else CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, color in PLATES.items():
        write_png(os.path.join(OUT, name + ".png"), WIDTH, HEIGHT, plate(color))
    write_png(os.path.join(OUT, "action_panel.png"), 64, 64, panel_pixel)
    write_png(os.path.join(OUT, "action_check.png"), 24, 24, check_pixel)
    write_png(os.path.join(OUT, "action_knob.png"), 32, 32, knob_pixel)


if __name__ == "__main__":
    main()
