#!/usr/bin/env python3
"""Draws the penalty shoot-out's pictures into assets/games/penalty/:

  ladder_item.png   a prize ladder level: a white rounded plate, tinted by
                    the ladder's normal and win colours;
  popup_panel.png   the info popup's panel: deep green with a light rim;
  popup_close.png   the popup's close button: a white cross on a red disc;
  popup_check.png   the popup's check box: a white square with a dark rim.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "games", "penalty")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
PITCH = (18, 92, 52, 255)
RIM = (160, 214, 170, 255)
RED = (200, 40, 40, 255)
DARK = (30, 30, 30, 255)


def rounded(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return math.hypot(x - cx, y - cy) <= radius


def ladder_item(x, y):
    return WHITE if rounded(x, y, 240, 48, 12) else CLEAR


def popup_panel(x, y):
    if not rounded(x, y, 480, 320, 20):
        return CLEAR
    return PITCH if rounded(x - 6, y - 6, 468, 308, 14) else RIM


def popup_close(x, y):
    r = math.hypot(x - 20, y - 20)
    if r > 20:
        return CLEAR
    if abs((x - 20) - (y - 20)) <= 3 and r <= 12 or abs((x - 20) + (y - 20)) <= 3 and r <= 12:
        return WHITE
    return RED


def popup_check(x, y):
    if x < 2 or y < 2 or x >= 30 or y >= 30:
        return DARK
    return WHITE


def main():
    pictures = [("ladder_item.png", 240, 48, ladder_item), ("popup_panel.png", 480, 320, popup_panel),
                ("popup_close.png", 40, 40, popup_close), ("popup_check.png", 32, 32, popup_check)]
    os.makedirs(OUT, exist_ok=True)
    for name, width, height, pixel in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel)


if __name__ == "__main__":
    main()
