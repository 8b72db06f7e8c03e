#!/usr/bin/env python3
"""Draws the pictures of the tournament break popup into assets/table/.

Standard library only: the popup's panel, the exit button, the page buttons
of the statistics page and of a play page (each normal and highlighted) and
the statistics page's leader and pay-jump icons. Run it again after changing
a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
PANEL = (22, 34, 56, 255)
PANEL_EDGE = (90, 130, 190, 255)


def rounded(width, height, radius):
    def inside(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


# Drawn at the popup's own size: stretched from a small picture, the edge
# and its corners grew a hand wide and ran under the texts near them.
PANEL_WIDTH, PANEL_HEIGHT = 560, 360
PANEL_RADIUS = 16
EDGE = 3


def panel(x, y):
    """A rounded panel with a 3 px light edge."""
    if not rounded(PANEL_WIDTH, PANEL_HEIGHT, PANEL_RADIUS)(x, y):
        return CLEAR
    inner = rounded(PANEL_WIDTH - 2 * EDGE, PANEL_HEIGHT - 2 * EDGE, PANEL_RADIUS - EDGE)
    if EDGE <= x < PANEL_WIDTH - EDGE and EDGE <= y < PANEL_HEIGHT - EDGE and inner(x - EDGE, y - EDGE):
        return PANEL
    return PANEL_EDGE


def exit_button(x, y):
    if (x - 15.5) ** 2 + (y - 15.5) ** 2 > 15.5 ** 2:
        return CLEAR
    u, v = x - 15.5, y - 15.5
    if abs(abs(u) - abs(v)) <= 1.5 and abs(u) <= 8:
        return WHITE
    return (200, 50, 50, 255)


def page_button(colour, symbol):
    inside = rounded(48, 48, 8)

    def pixel(x, y):
        if not inside(x, y):
            return CLEAR
        u, v = x - 12, y - 12
        if 0 <= u < 24 and 0 <= v < 24:
            if symbol == "bars" and any(2 + 8 * i <= u < 7 + 8 * i and v >= 20 - 6 * (i + 1) for i in range(3)):
                return WHITE
            if symbol == "play" and u >= 3 and abs(v - 11.5) <= (21 - u) * 0.6:
                return WHITE
        return colour
    return pixel


def crown(x, y):
    if 14 <= y < 20 and 2 <= x < 22:
        return (255, 200, 40, 255)
    if 4 <= y < 14 and any(abs(x - tip) <= (y - 4) * 0.45 for tip in (4, 12, 20)):
        return (255, 200, 40, 255)
    return CLEAR


def pay_jump(x, y):
    if 10 <= x < 14 and 8 <= y < 22:
        return (67, 160, 71, 255)
    if y < 10 and abs(x - 11.5) <= (y - 1) * 0.9 and y >= 1:
        return (67, 160, 71, 255)
    return CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "break_panel.png"), PANEL_WIDTH, PANEL_HEIGHT, panel)
    write_png(os.path.join(OUT, "break_exit.png"), 32, 32, exit_button)
    write_png(os.path.join(OUT, "break_page_stats.png"), 48, 48, page_button((50, 70, 110, 255), "bars"))
    write_png(os.path.join(OUT, "break_page_stats_on.png"), 48, 48, page_button((30, 136, 229, 255), "bars"))
    write_png(os.path.join(OUT, "break_page_play.png"), 48, 48, page_button((50, 70, 110, 255), "play"))
    write_png(os.path.join(OUT, "break_page_play_on.png"), 48, 48, page_button((30, 136, 229, 255), "play"))
    write_png(os.path.join(OUT, "break_leader.png"), 24, 24, crown)
    write_png(os.path.join(OUT, "break_pay_jump.png"), 24, 24, pay_jump)
    return 0


if __name__ == "__main__":
    sys.exit(main())
