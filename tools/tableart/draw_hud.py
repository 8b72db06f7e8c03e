#!/usr/bin/env python3
"""Draws the pictures of the table's HUD into assets/table/.

Standard library only: the six player-tag marks (a coloured disc with a light
rim and a darker inner ring, 20 x 20), the notes icon (a pale sheet with
three ruled lines, 16 x 16) and the edit icon (a slanted pencil, 16 x 16).
Run it again after changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
RIM = (235, 235, 240, 255)
TAG_COLORS = [
    (220, 60, 60, 255),
    (240, 160, 40, 255),
    (230, 220, 60, 255),
    (70, 190, 90, 255),
    (60, 130, 230, 255),
    (160, 80, 210, 255),
]
SHEET = (250, 240, 190, 255)
LINE = (120, 110, 80, 255)
PENCIL = (240, 190, 40, 255)
TIP = (60, 50, 40, 255)


def tag_pixel(color):
    def pixel(x, y, size=20):
        d2 = (x - size / 2) ** 2 + (y - size / 2) ** 2
        if d2 > (size / 2 - 0.5) ** 2:
            return CLEAR
        if d2 > (size / 2 - 2.5) ** 2:
            return RIM
        if d2 > (size / 2 - 4) ** 2:
            return tuple(int(c * 0.7) for c in color[:3]) + (255,)
        return color
    return pixel


def notes_pixel(x, y):
    if x < 2 or x >= 14 or y < 1 or y >= 15:
        return CLEAR
    if any(row <= y < row + 1 for row in (5, 8, 11)) and 4 <= x < 12:
        return LINE
    return SHEET


def edit_pixel(x, y):
    # A pencil along the rising diagonal, its tip at the bottom left.
    d = (x + y) - 15
    if abs(d) > 2:
        return CLEAR
    if x < 4:
        return TIP
    return PENCIL


def main():
    os.makedirs(OUT, exist_ok=True)
    for number, color in enumerate(TAG_COLORS, start=1):
        write_png(os.path.join(OUT, "hud_tag_%d.png" % number), 20, 20, tag_pixel(color))
    write_png(os.path.join(OUT, "hud_notes.png"), 16, 16, notes_pixel)
    write_png(os.path.join(OUT, "hud_edit.png"), 16, 16, edit_pixel)


if __name__ == "__main__":
    main()
