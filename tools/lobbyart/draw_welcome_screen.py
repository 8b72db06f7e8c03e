#!/usr/bin/env python3
"""Draws the pictures of the lobby's welcome screen into assets/lobby/.

Standard library only: the page body's background (a vertical gradient from
a deep blue to a darker one, so that its fade and its slide while a page
changes are easy to see) and the bookmark's face. Run it again after
changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

TOP = (36, 60, 120)
BOTTOM = (18, 26, 54)
BOOKMARK = (90, 70, 160)


def gradient(height):
    def pixel(x, y):
        t = y / float(height - 1)
        return tuple(int(round(a + (b - a) * t)) for a, b in zip(TOP, BOTTOM)) + (255,)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "welcome_page_background.png"), 8, 64, gradient(64))
    write_png(os.path.join(OUT, "welcome_bookmark.png"), 8, 8, lambda x, y: BOOKMARK + (255,))
    return 0


if __name__ == "__main__":
    sys.exit(main())
