#!/usr/bin/env python3
"""Draws the pictures of the shell's views into assets/shell/.

Standard library only. The popups' panel, the operator web page's
navigation bar, the close and plain buttons and the eight frames of the
login spinner (a ring of dots whose bright head moves one place per frame)
are computed pixel by pixel and written as RGBA PNGs. Run it again after
changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "shell")

PANEL = (28, 40, 64)
PANEL_EDGE = (255, 193, 7)
BAR = (40, 70, 120)
BAR_LINE = (20, 36, 64)
CLOSE = (200, 40, 40)
WHITE = (255, 255, 255)
# Dark enough for the white captions to keep 4.5:1 on it.
BUTTON = (46, 125, 50)
SPINNER_HEAD = (255, 193, 7)
SPINNER_DOTS = 8


def panel(x, y):
    # A flat panel inside a two-pixel gold edge.
    size = 64
    edge = x < 2 or y < 2 or x >= size - 2 or y >= size - 2
    return (PANEL_EDGE if edge else PANEL) + (255,)


def navigation_bar(x, y):
    return (BAR_LINE if y >= 30 else BAR) + (255,)


def disc(size, x, y):
    """Coverage of a disc filling the square, blended over one pixel."""
    c = (size - 1) / 2.0
    r = math.hypot(x - c, y - c)
    return max(0.0, min(1.0, size / 2.0 - r))


def close_button(x, y):
    # A red disc with a white cross.
    size = 32
    coverage = disc(size, x, y)
    if coverage == 0.0:
        return (0, 0, 0, 0)
    c = (size - 1) / 2.0
    u, v = x - c, y - c
    on_cross = (abs(u - v) < 2.2 or abs(u + v) < 2.2) and abs(u) < 8 and abs(v) < 8
    return (WHITE if on_cross else CLOSE) + (round(255 * coverage),)


def button(x, y):
    # A green bar with rounded ends.
    width, height = 96, 32
    r = height / 2.0
    cx = min(max(x + 0.5, r), width - r)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - r)
    coverage = max(0.0, min(1.0, r - d))
    return BUTTON + (round(255 * coverage),)


def spinner(frame):
    size = 64
    ring = 22.0
    dot = 6.0

    def pixel(x, y):
        c = (size - 1) / 2.0
        best = (0.0, 0)
        for index in range(SPINNER_DOTS):
            angle = 2 * math.pi * index / SPINNER_DOTS - math.pi / 2
            dx = x - (c + ring * math.cos(angle))
            dy = y - (c + ring * math.sin(angle))
            coverage = max(0.0, min(1.0, dot - math.hypot(dx, dy)))
            if coverage > best[0]:
                best = (coverage, index)
        coverage, index = best
        if coverage == 0.0:
            return (0, 0, 0, 0)
        # The head is the frame's dot; the dots behind it fade out.
        behind = (frame - index) % SPINNER_DOTS
        if behind == 0:
            return SPINNER_HEAD + (round(255 * coverage),)
        shade = round(200 - 20 * behind)
        return (shade, shade, shade) + (round(255 * coverage * (1.0 - behind / 10.0)),)

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "view_panel.png"), 64, 64, panel)
    write_png(os.path.join(OUT, "navigation_bar.png"), 32, 32, navigation_bar)
    write_png(os.path.join(OUT, "button_close.png"), 32, 32, close_button)
    write_png(os.path.join(OUT, "button.png"), 96, 32, button)
    for frame in range(SPINNER_DOTS):
        write_png(os.path.join(OUT, "spinner_%d.png" % frame), 64, 64, spinner(frame))
    return 0


if __name__ == "__main__":
    sys.exit(main())
