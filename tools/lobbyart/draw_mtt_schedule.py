#!/usr/bin/env python3
"""Draws the pictures of the tournament schedule into assets/lobby/.

Standard library only. White on transparent, 16 x 16, tinted at run time:
the sort-order arrow of the column headers (pointing down; the page flips it
for an ascending order), the chevron of the filter panel's and the legend's
expand buttons (pointing down; flipped while closed), the name search's
magnifier and the knockout mark of the legend. The legend's other entries
show the tournament list's own marks (draw_mtt_list.py). Run it again after
changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")
SIZE = 16
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def mark(test):
    return lambda x, y: WHITE if test(x + 0.5, y + 0.5) else CLEAR


DRAWINGS = {
    "mtt_schedule_sort_arrow.png": lambda x, y: 4 <= y < 13 and abs(x - 8) <= (12 - y) * 0.75,
    "mtt_schedule_chevron.png": lambda x, y: 3 <= x < 14 and 0 <= y - 4 - (6 - abs(x - 8)) * 0.9 < 2.6,
    "mtt_schedule_search.png": lambda x, y: 3.5 < math.hypot(x - 6.5, y - 6.5) < 5.5
    or (abs((x - 11) - (y - 11)) < 1.8 and 9.5 <= x < 16 and 9.5 <= y < 16),
    "mtt_schedule_knockout.png": lambda x, y: math.hypot(x - 8, y - 8) < 7
    and not (abs(x - y) < 1.5 or abs(x + y - 16) < 1.5),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, test in DRAWINGS.items():
        write_png(os.path.join(OUT, name), SIZE, SIZE, mark(test))
    return 0


if __name__ == "__main__":
    sys.exit(main())
