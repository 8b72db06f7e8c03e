#!/usr/bin/env python3
"""Draws the pictures of the lobby's welcome screen into assets/lobby/.

Standard library only: the page body's background (a vertical gradient from
a deep blue to a darker one, so that its fade and its slide while a page
changes are easy to see), the bookmark's face, the close mark (a white
cross on a dark round) and the page arrows (white chevrons). Run it again
after changing a drawing and commit its output beside it.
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


def coverage(inside, x, y, samples=4):
    """The share of the pixel (x, y) that `inside(px, py)` covers."""
    hits = 0
    for i in range(samples):
        for j in range(samples):
            hits += inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples)
    return hits / float(samples * samples)


def near_segment(px, py, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return qx * qx + qy * qy <= half_width * half_width


def close_mark(size):
    centre = size / 2.0

    def cross(px, py):
        a, b = size * 0.3, size * 0.7
        return near_segment(px, py, a, a, b, b, size * 0.06) or near_segment(px, py, a, b, b, a, size * 0.06)

    def disc(px, py):
        return (px - centre) ** 2 + (py - centre) ** 2 <= (centre - 0.5) ** 2

    def pixel(x, y):
        white = coverage(cross, x, y)
        round_ = coverage(disc, x, y)
        shade = tuple(int(round(40 + (255 - 40) * white)) for _ in range(3))
        return shade + (int(round(255 * max(round_ * 0.85, white))),)
    return pixel


def arrow(width, height, pointing_right):
    def chevron(px, py):
        tip, back = (width * 0.72, width * 0.28) if pointing_right else (width * 0.28, width * 0.72)
        return (near_segment(px, py, back, height * 0.2, tip, height * 0.5, width * 0.09) or
                near_segment(px, py, tip, height * 0.5, back, height * 0.8, width * 0.09))

    def pixel(x, y):
        return (255, 255, 255, int(round(255 * coverage(chevron, x, y))))
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "welcome_page_background.png"), 8, 64, gradient(64))
    write_png(os.path.join(OUT, "welcome_bookmark.png"), 8, 8, lambda x, y: BOOKMARK + (255,))
    write_png(os.path.join(OUT, "welcome_close.png"), 48, 48, close_mark(48))
    write_png(os.path.join(OUT, "welcome_arrow_left.png"), 48, 96, arrow(48, 96, False))
    write_png(os.path.join(OUT, "welcome_arrow_right.png"), 48, 96, arrow(48, 96, True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
