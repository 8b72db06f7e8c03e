#!/usr/bin/env python3
"""Draws the pictures of the tournament list's rows into assets/lobby/.

Standard library only. Every mark is white on transparent, 16 x 16, so that
the list tints it with its element colours at run time: the pin, the
trophy, the ticket, the promotion, live-stream and bingo marks, the
registered tick, the 6 and 9 seat marks, the rebuy arrows, the two bounty
heads (plain and mystery), the favourites stars (outline and filled), the
type marks (flip, qualifier) and the speed marks (turbo: two chevrons,
hyper: three, slow: one bar, phase: a stepped bar). A white square serves
the row and first-column backgrounds. Run it again after changing a drawing
and commit its output beside it.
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
    return lambda x, y: WHITE if test(x, y) else CLEAR


def star(filled):
    points = []
    for i in range(10):
        radius = 7.5 if i % 2 == 0 else 3.2
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((8 + radius * math.cos(angle), 8 + radius * math.sin(angle)))

    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[i - 1]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def outline(x, y):
        return inside(x, y) and not (inside(x - 1.5, y) and inside(x + 1.5, y) and inside(x, y - 1.5)
                                     and inside(x, y + 1.5))

    return inside if filled else outline


def chevrons(count):
    def test(x, y):
        for i in range(count):
            left = 2 + i * (12 / count)
            if 0 <= x - left - abs(y - 8) * 0.5 < 2.2 and 2 <= y <= 14:
                return True
        return False
    return test


def digit(text):
    # Seven-segment digits for the seat marks.
    segments = {"6": "acdefg", "9": "abcdfg"}[text]

    def test(x, y):
        on = {
            "a": 4 <= x <= 12 and 1 <= y <= 3, "b": 10 <= x <= 12 and 1 <= y <= 8,
            "c": 10 <= x <= 12 and 8 <= y <= 15, "d": 4 <= x <= 12 and 13 <= y <= 15,
            "e": 4 <= x <= 6 and 8 <= y <= 15, "f": 4 <= x <= 6 and 1 <= y <= 8,
            "g": 4 <= x <= 12 and 7 <= y <= 9,
        }
        return any(on[s] for s in segments)
    return test


DRAWINGS = {
    "mtt_list_white.png": lambda x, y: True,
    "mtt_list_pinned.png": lambda x, y: math.hypot(x - 8, y - 5) < 4 or (7 <= x <= 9 and 8 <= y <= 15),
    "mtt_list_trophy.png": lambda x, y: (3 <= x <= 13 and 2 <= y <= 7 and math.hypot(x - 8, y - 2) < 6)
    or (7 <= x <= 9 and 7 <= y <= 12) or (4 <= x <= 12 and 12 <= y <= 14),
    "mtt_list_ticket.png": lambda x, y: 3 <= y <= 13 and not ((x < 3 or x > 13) and abs(y - 8) < 3),
    "mtt_list_promo.png": lambda x, y: abs(x - 8) + abs(y - 8) < 7.5,
    "mtt_list_twitch.png": lambda x, y: 2 <= x <= 14 and 3 <= y <= 12 and not (5 <= x <= 11 and 6 <= y <= 9),
    "mtt_list_bingo.png": lambda x, y: math.hypot(x - 8, y - 8) < 7 and not math.hypot(x - 8, y - 8) < 3,
    "mtt_list_registered.png": lambda x, y: abs(y - (x + 4)) < 1.6 and x < 7 or abs(y - (18 - x)) < 1.6 and x >= 6,
    "mtt_list_seats6.png": digit("6"),
    "mtt_list_seats9.png": digit("9"),
    "mtt_list_rebuy.png": lambda x, y: 5 < math.hypot(x - 8, y - 8) < 7.5 and not (x > 8 and y < 8),
    "mtt_list_bounty.png": lambda x, y: math.hypot(x - 8, y - 7) < 6 and not (math.hypot(x - 5.5, y - 6) < 1.5
                                                                            or math.hypot(x - 10.5, y - 6) < 1.5),
    "mtt_list_bounty_mystery.png": lambda x, y: math.hypot(x - 8, y - 7) < 6
    and not (6.5 <= x <= 9.5 and (4 <= y <= 5.5 or 8 <= y <= 12)),
    "mtt_list_favorite.png": star(False),
    "mtt_list_favorite_selected.png": star(True),
    "mtt_list_flip.png": lambda x, y: (2 <= x <= 7 and 2 <= y <= 14) != (9 <= x <= 14 and 2 <= y <= 14)
    and not (3.5 <= x <= 5.5 and 4 <= y <= 12),
    "mtt_list_qualifier.png": lambda x, y: y >= 2 and abs(x - 8) <= (y - 2) * 0.55 and y <= 14,
    "mtt_list_turbo.png": chevrons(2),
    "mtt_list_hyper.png": chevrons(3),
    "mtt_list_slow.png": lambda x, y: 3 <= x <= 13 and 6 <= y <= 10,
    "mtt_list_phase.png": lambda x, y: (2 <= x <= 6 and 10 <= y <= 14) or (6 <= x <= 10 and 6 <= y <= 14)
    or (10 <= x <= 14 and 2 <= y <= 14),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, test in DRAWINGS.items():
        write_png(os.path.join(OUT, name), SIZE, SIZE, mark(test))
    return 0


if __name__ == "__main__":
    sys.exit(main())
