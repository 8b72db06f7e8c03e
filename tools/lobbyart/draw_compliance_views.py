#!/usr/bin/env python3
"""Draws the pictures of the compliance views and the balance widget and
popup into assets/popups/.

Standard library only: the panels of the reality checks and the French
popups, their close and action buttons, the limits' progress ring, the balance widget's plate, its
hidden-balance and opened indicators and the balance popup's panel, each
computed pixel by pixel and written as an RGBA PNG. Run it again after
changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "popups")

PANEL = (28, 36, 52)
PANEL_EDGE = (96, 125, 139)
HEADER = (0, 121, 107)
# Dark enough for the white labels to keep 4.5:1 on it.
BUTTON = (46, 125, 50)
BUTTON_EDGE = (165, 214, 167)
CLOSE = (198, 40, 40)
PLATE = (38, 50, 56)
GOLD = (255, 193, 7)
WHITE = (250, 250, 250)


def framed(width, height, fill, edge, border=2):
    def pixel(x, y):
        inside = border <= x < width - border and border <= y < height - border
        return (fill if inside else edge) + (255,)
    return pixel


def header_panel(width, height, header_rows):
    # A panel whose top rows carry the header colour.
    frame = framed(width, height, PANEL, PANEL_EDGE)

    def pixel(x, y):
        if 2 <= y < header_rows and 2 <= x < width - 2:
            return HEADER + (255,)
        return frame(x, y)
    return pixel


def cross(size):
    # A red disc with a white cross.
    def pixel(x, y):
        c = (size - 1) / 2.0
        r = math.hypot(x - c, y - c) / (size / 2.0)
        if r > 1.0:
            return (0, 0, 0, 0)
        on_cross = abs((x - c) - (y - c)) < 1.5 or abs((x - c) + (y - c)) < 1.5
        return (WHITE if on_cross and r < 0.6 else CLOSE) + (255,)
    return pixel


def eye(size, closed):
    # An eye: an almond outline with a pupil, or a closed lid line.
    def pixel(x, y):
        c = (size - 1) / 2.0
        dx, dy = (x - c) / c, (y - c) / c
        lid = abs(abs(dy) - 0.5 * (1 - dx * dx)) < 0.12 and abs(dx) < 1
        if closed:
            return (GOLD + (255,)) if abs(dy - 0.25 * (1 - dx * dx)) < 0.12 and abs(dx) < 1 else (0, 0, 0, 0)
        pupil = math.hypot(dx, dy) < 0.28
        return (GOLD + (255,)) if lid or pupil else (0, 0, 0, 0)
    return pixel


def arrow(width, height):
    # A downward pointing triangle.
    def pixel(x, y):
        half = (width - 1) / 2.0 * (1 - y / float(height))
        return (WHITE + (255,)) if abs(x - (width - 1) / 2.0) <= half else (0, 0, 0, 0)
    return pixel


def ring(size):
    # A white ring, tinted by the progress control's colour.
    def pixel(x, y):
        c = (size - 1) / 2.0
        r = math.hypot(x - c, y - c) / (size / 2.0)
        return (WHITE + (255,)) if 0.72 <= r <= 1.0 else (0, 0, 0, 0)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "compliance_panel.png"), 64, 64, header_panel(64, 64, 12))
    write_png(os.path.join(OUT, "compliance_button.png"), 48, 16, framed(48, 16, BUTTON, BUTTON_EDGE))
    write_png(os.path.join(OUT, "compliance_close.png"), 24, 24, cross(24), scale=2)
    write_png(os.path.join(OUT, "balance_plate.png"), 32, 16, framed(32, 16, PLATE, PANEL_EDGE, 1))
    write_png(os.path.join(OUT, "balance_eye_open.png"), 24, 24, eye(24, False), scale=2)
    write_png(os.path.join(OUT, "balance_eye_closed.png"), 24, 24, eye(24, True), scale=2)
    write_png(os.path.join(OUT, "balance_opened_arrow.png"), 16, 8, arrow(16, 8))
    write_png(os.path.join(OUT, "balance_popup_panel.png"), 64, 64, header_panel(64, 64, 10))
    write_png(os.path.join(OUT, "compliance_ring.png"), 48, 48, ring(48), scale=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
