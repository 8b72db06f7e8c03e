#!/usr/bin/env python3
"""Draws the pictures of the lobby's own screen into assets/lobby/.

Standard library only: the top bar and the bottom bar, the logotype (a gold
plate with a red diamond), the main-menu button, the bottom bar's button
icons, the message box's panel and its two answer buttons (a check and a
cross), each computed pixel by pixel and written as an RGBA PNG. The colours
are flat so that drawing tests can find them in a read-back picture. Run it
again after changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

TOP_BAR = (18, 30, 52)
BOTTOM_BAR = (30, 58, 95)
BOTTOM_EDGE = (64, 160, 224)
LOGO_PLATE = (255, 179, 0)
LOGO_DIAMOND = (198, 40, 40)
WHITE = (255, 255, 255)
DASHBOARD = (0, 150, 136)
PROMOTIONS = (216, 27, 96)
SETTINGS = (158, 158, 158)
BOX_PANEL = (38, 50, 56)
ACCEPT = (67, 160, 71)
REFUSE = (229, 57, 53)
CLEAR = (0, 0, 0, 0)


def bottom_bar(x, y):
    # A flat bar with a bright line along its top.
    return (BOTTOM_EDGE if y < 3 else BOTTOM_BAR) + (255,)


def logotype(x, y):
    # A gold plate of 160 x 48 with rounded ends and a red diamond at its left.
    width, height = 160, 48
    radius = height / 2.0
    cx = min(max(x + 0.5, radius), width - radius)
    if math.hypot(x + 0.5 - cx, y + 0.5 - radius) > radius:
        return CLEAR
    if abs(x + 0.5 - 30) / 14.0 + abs(y + 0.5 - radius) / 18.0 <= 1.0:
        return LOGO_DIAMOND + (255,)
    return LOGO_PLATE + (255,)


def menu_button(x, y):
    # Three white bars on a clear ground.
    size = 48
    if not 8 <= x < size - 8:
        return CLEAR
    for top in (12, 22, 32):
        if top <= y < top + 4:
            return WHITE + (255,)
    return CLEAR


def rounded_square(colour, size=64, radius=14):
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), size - radius)
        cy = min(max(y + 0.5, radius), size - radius)
        return colour + (255,) if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius else CLEAR

    return pixel


def check(x, y):
    # A green disc with a white check mark.
    size = 64
    c = (size - 1) / 2.0
    if math.hypot(x - c, y - c) > size / 2.0:
        return CLEAR
    on_short = abs((y - 34) - (x - 18)) < 4 and 18 <= x <= 28
    on_long = abs((y - 44) + (x - 28) * 0.9) < 4 and 28 <= x <= 48
    return (WHITE if on_short or on_long else ACCEPT) + (255,)


def cross(x, y):
    # A red disc with a white cross.
    size = 64
    c = (size - 1) / 2.0
    if math.hypot(x - c, y - c) > size / 2.0:
        return CLEAR
    inside = 18 <= x <= 45 and 18 <= y <= 45
    on_cross = inside and (abs(x - y) < 4 or abs(x + y - 63) < 4)
    return (WHITE if on_cross else REFUSE) + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "lobby_top_bar.png"), 8, 8, lambda x, y: TOP_BAR + (255,))
    write_png(os.path.join(OUT, "lobby_bottom_bar.png"), 8, 32, bottom_bar)
    write_png(os.path.join(OUT, "lobby_logotype.png"), 160, 48, logotype)
    write_png(os.path.join(OUT, "lobby_menu_button.png"), 48, 48, menu_button)
    write_png(os.path.join(OUT, "lobby_dashboard_icon.png"), 64, 64, rounded_square(DASHBOARD))
    write_png(os.path.join(OUT, "lobby_promotions_icon.png"), 64, 64, rounded_square(PROMOTIONS))
    write_png(os.path.join(OUT, "lobby_settings_icon.png"), 64, 64, rounded_square(SETTINGS))
    write_png(os.path.join(OUT, "lobby_box_panel.png"), 8, 8, lambda x, y: BOX_PANEL + (255,))
    write_png(os.path.join(OUT, "lobby_box_accept.png"), 64, 64, check)
    write_png(os.path.join(OUT, "lobby_box_refuse.png"), 64, 64, cross)
    return 0


if __name__ == "__main__":
    sys.exit(main())
