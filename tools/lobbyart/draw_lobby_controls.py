#!/usr/bin/env python3
"""Draws the pictures of the generic lobby controls into assets/lobby/.

Standard library only: the lobby's background, the slide menu's panel, the bottom bar's cashier
icon and attention badge, the pager strip's tab and its highlight, and the info bubble's
background, each computed pixel by pixel and written as an RGBA PNG. Run it
again after changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

BACKGROUND = (12, 20, 36)
PANEL = (40, 44, 52)
PANEL_EDGE = (90, 98, 112)
GOLD = (255, 193, 7)
DARK = (24, 24, 24)
BADGE = (229, 57, 53)
TAB = (33, 150, 243)
TAB_EDGE = (100, 181, 246)
BUBBLE = (250, 250, 250)


def panel(x, y):
    # The menu's panel: flat, with a lighter edge on its right side.
    return (PANEL_EDGE if x >= 30 else PANEL) + (255,)


def disc(size, colour, ring=None):
    def pixel(x, y):
        c = (size - 1) / 2.0
        r = math.hypot(x - c, y - c) / (size / 2.0)
        if r > 1.0:
            return (0, 0, 0, 0)
        coverage = min(1.0, (1.0 - r) * size / 2.0)
        shade = ring if ring is not None and 0.55 < r < 0.7 else colour
        return shade + (round(255 * coverage),)

    return pixel


def tab(x, y):
    # A tab with a lighter edge along its top.
    return (TAB_EDGE if y < 2 else TAB) + (255,)


def bubble(x, y):
    # A rounded box with a pointer on its left side, at mid height.
    width, height, point = 64, 32, 8
    if x < point:
        reach = (point - x) * (height / 2.0) / point
        return BUBBLE + (255,) if abs(y - (height - 1) / 2.0) < (height / 2.0 - reach) * 0.5 else (0, 0, 0, 0)
    return BUBBLE + (255,) if 1 <= y < height - 1 or point + 1 <= x < width - 1 else (0, 0, 0, 0)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "lobby_background.png"), 8, 8, lambda x, y: BACKGROUND + (255,))
    write_png(os.path.join(OUT, "lobby_highlight.png"), 8, 4, lambda x, y: GOLD + (255,))
    write_png(os.path.join(OUT, "lobby_menu_panel.png"), 32, 32, panel)
    write_png(os.path.join(OUT, "lobby_cashier_icon.png"), 32, 32, disc(32, GOLD, DARK))
    write_png(os.path.join(OUT, "lobby_attention_badge.png"), 16, 16, disc(16, BADGE))
    write_png(os.path.join(OUT, "lobby_pager_tab.png"), 32, 16, tab)
    write_png(os.path.join(OUT, "lobby_info_bubble.png"), 64, 32, bubble)
    return 0


if __name__ == "__main__":
    sys.exit(main())
