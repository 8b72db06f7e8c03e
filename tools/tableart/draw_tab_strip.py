#!/usr/bin/env python3
"""Draws the pictures of the one-window tab strip into assets/table/.

Standard library only, 24 x 24 white marks on a clear ground (the strip
colours them): the home icon (a house), the replay icon (a play triangle),
the restore-tables icon (a ring with a gap), the watched-table icon (an eye),
the add-table mark (a plus) and the drag arrow (a chevron pointing up).
Run it again after changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
SIZE = 24


def house(x, y):
    roof = y >= 3 and y < 12 and abs(x - 12) <= (y - 3) * 1.1 + 0.5
    body = 11 <= y < 21 and 5 <= x < 19 and not (14 <= y and 10 <= x < 14)
    return WHITE if roof or body else CLEAR


def play(x, y):
    return WHITE if 6 <= x < 20 and abs(y - 12) <= (19 - x) * 0.55 else CLEAR


def ring(x, y):
    d = math.hypot(x - 12, y - 12)
    gap = x >= 12 and y < 9
    return WHITE if 6 <= d <= 9 and not gap else CLEAR


def eye(x, y):
    u = (x - 12) / 10.0
    v = (y - 12) / 6.0
    d = math.hypot(x - 12, y - 12)
    if d <= 3:
        return WHITE
    if u * u + v * v <= 1 and d > 4.5:
        return WHITE
    return CLEAR


def plus(x, y):
    return WHITE if (10 <= x < 14 and 4 <= y < 20) or (10 <= y < 14 and 4 <= x < 20) else CLEAR


def chevron(x, y):
    return WHITE if abs(abs(x - 12) - (y - 6)) <= 1.5 and 6 <= y < 17 else CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixel in [("tab_home", house), ("tab_replay", play), ("tab_restore", ring), ("tab_rail", eye),
                        ("tab_add", plus), ("tab_drag_arrow", chevron)]:
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, pixel)


if __name__ == "__main__":
    main()
