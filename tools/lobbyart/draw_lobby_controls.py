#!/usr/bin/env python3
"""Draws the pictures of the generic lobby controls into assets/lobby/.

The lobby's background, the slide menu's panel, the pager strip's tab and
its highlight, and the info bubble's background are computed pixel by pixel;
the round ones, the cashier icon (a gold chip with a dark ring) and the
attention badge, are drawn anti-aliased with cairo at twice the largest box
they are shown in. Each is written as an RGBA PNG. Run it again after
changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import colour, disc, write_picture  # noqa: E402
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


def chip(size, shade, ring=None):
    # A disc filling the box, with a ring between 0.55 and 0.7 of its radius.
    def draw(context):
        radius = size / 2.0
        disc(context, radius, radius, radius)
        colour(context, shade)
        context.fill()
        if ring is None:
            return
        context.set_line_width(radius * 0.15)
        disc(context, radius, radius, radius * 0.625)
        colour(context, ring)
        context.stroke()

    return draw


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
    write_picture(os.path.join(OUT, "lobby_cashier_icon.png"), 88, 88, chip(88, GOLD, DARK))
    write_picture(os.path.join(OUT, "lobby_attention_badge.png"), 32, 32, chip(32, BADGE))
    write_png(os.path.join(OUT, "lobby_pager_tab.png"), 32, 16, tab)
    write_png(os.path.join(OUT, "lobby_info_bubble.png"), 64, 32, bubble)
    return 0


if __name__ == "__main__":
    sys.exit(main())
