#!/usr/bin/env python3
"""Draws the table's chat-open button into assets/table/.

Standard library only: a light speech bubble with three dots (56 x 56), and
the same bubble struck through in red for a muted table. Run it again after
changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
SIZE = 56
CLEAR = (0, 0, 0, 0)
BUBBLE = (230, 236, 245, 255)
EDGE = (60, 90, 140, 255)
DOT = (60, 90, 140, 255)
STRIKE = (210, 40, 40, 255)


def in_bubble(x, y, inset=0.0):
    # An ellipse over the upper part and a small tail at the lower left.
    u = (x - 28) / (25 - inset)
    v = (y - 24) / (19 - inset)
    if u * u + v * v <= 1.0:
        return True
    return 10 + inset <= x <= 22 - inset and 38 <= y <= 50 - inset and x - 10 <= 50 - y


def bubble_pixel(x, y):
    if not in_bubble(x, y):
        return CLEAR
    if not in_bubble(x, y, 2.5):
        return EDGE
    for cx in (17, 28, 39):
        if (x - cx) ** 2 + (y - 24) ** 2 <= 16:
            return DOT
    return BUBBLE


def muted_pixel(x, y):
    # A diagonal bar from the top left to the bottom right.
    if abs(x - y) <= 3 and 6 <= x <= SIZE - 7:
        return STRIKE
    return bubble_pixel(x, y)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "table_chat_button.png"), SIZE, SIZE, bubble_pixel)
    write_png(os.path.join(OUT, "table_chat_button_muted.png"), SIZE, SIZE, muted_pixel)


if __name__ == "__main__":
    main()
