#!/usr/bin/env python3
"""Draws the pictures of the sit-and-go selector page into assets/lobby/.

Standard library only: the page's background, the pager strip's tab face, the
games list's background, the ticket marker and a white square that the page
tints at run time (the theme colour's band, the play button, the selected
row's highlight, the tab underline). Run it again after changing a drawing
and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

BACKGROUND = (30, 30, 30)
TAB = (51, 51, 51)
LIST = (43, 43, 43)
WHITE = (255, 255, 255)


def ticket(x, y):
    # A ticket: a white card with a notch on each side at mid height, tinted
    # by the row's colour.
    size = 20
    middle = (size - 1) / 2.0
    if (x < 3 or x >= size - 3) and abs(y - middle) < 3:
        return (0, 0, 0, 0)
    return WHITE + (255,) if 3 <= y < size - 3 else (0, 0, 0, 0)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "sng_selector_background.png"), 8, 8, lambda x, y: BACKGROUND + (255,))
    write_png(os.path.join(OUT, "sng_selector_tab.png"), 8, 8, lambda x, y: TAB + (255,))
    write_png(os.path.join(OUT, "sng_selector_list.png"), 8, 8, lambda x, y: LIST + (255,))
    write_png(os.path.join(OUT, "sng_selector_white.png"), 8, 8, lambda x, y: WHITE + (255,))
    write_png(os.path.join(OUT, "sng_selector_ticket.png"), 20, 20, ticket)
    return 0


if __name__ == "__main__":
    sys.exit(main())
