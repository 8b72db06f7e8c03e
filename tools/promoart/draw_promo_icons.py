#!/usr/bin/env python3
"""Draws the promotions' kind icons into assets/promotions/icons/, the
textures "promo/<kind>" that the hub's configuration names for its providers
("icon") and the promotions view's tabs show. White glyphs on a clear ground,
48 x 48: the tabs tint them (grey, white when selected).

  weekend        a flag on its pole          besthands      two fanned cards
  leaderboard    a podium of three bars      bingo          a board of dots
  bonustime      a clock at ten past two     dailyspecials  a calendar page
  sportspredictor  a ball with its seams     tridora        a triangle in a ring
  games          a die showing five          boost          a lightning bolt
  teamcollector  a shield with its band      christmas      a fir tree on its trunk
  prizedrop      a drop over a coin
  expand         a triangle pointing down: the mark of a folding row, which
                 the pages flip upright while the row is open

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "promotions", "icons")
SIZE = 48
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def _shape(inside):
    return lambda x, y: WHITE if inside(x, y) else CLEAR


def _ring(x, y, cx, cy, outer, inner):
    radius = math.hypot(x - cx, y - cy)
    return inner <= radius <= outer


def _box(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def _frame(x, y, left, top, right, bottom, width):
    return _box(x, y, left, top, right, bottom) and not _box(x, y, left + width, top + width, right - width,
                                                            bottom - width)


def _in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def weekend(x, y):
    pole = _box(x, y, 10, 6, 14, 44)
    # The cloth: a waving band whose edges follow a sine.
    wave = 3 * math.sin((x - 14) / 28 * 2 * math.pi)
    cloth = 14 <= x < 40 and 8 + wave <= y < 26 + wave
    return pole or cloth


def besthands(x, y):
    def card(angle, cx, grow=0):
        ca, sa = math.cos(angle), math.sin(angle)
        u = (x - cx) * ca + (y - 26) * sa
        v = -(x - cx) * sa + (y - 26) * ca
        return abs(u) <= 10 + grow and abs(v) <= 15 + grow
    # The back card shows apart from the front one by a clear gap.
    return card(0.3, 28) or (card(-0.35, 18) and not card(0.3, 28, 2.5))


def leaderboard(x, y):
    return _box(x, y, 6, 24, 18, 42) or _box(x, y, 18, 10, 30, 42) or _box(x, y, 30, 30, 42, 42)


def bingo(x, y):
    if _frame(x, y, 4, 4, 44, 44, 3):
        return True
    for row in range(3):
        for column in range(3):
            if math.hypot(x - (14 + 10 * column), y - (14 + 10 * row)) <= 3.2:
                return True
    return False


def bonustime(x, y):
    if _ring(x, y, 24, 24, 20, 16):
        return True
    cx, cy = x - 24, y - 24
    # The hands: to two o'clock (short) and to ten past (long), from the middle.
    for angle, length, width in ((math.radians(-30), 9, 2.0), (math.radians(-60), 13, 1.5)):
        along = cx * math.cos(angle) + cy * math.sin(angle)
        across = -cx * math.sin(angle) + cy * math.cos(angle)
        if -1 <= along <= length and abs(across) <= width:
            return True
    return math.hypot(cx, cy) <= 2.5


def dailyspecials(x, y):
    page = _frame(x, y, 6, 10, 42, 42, 3) or _box(x, y, 6, 10, 42, 18)
    rings = _box(x, y, 13, 5, 17, 13) or _box(x, y, 31, 5, 35, 13)
    day = _box(x, y, 18, 24, 30, 36)
    return page or rings or day


def sportspredictor(x, y):
    radius = math.hypot(x - 24, y - 24)
    if radius > 20:
        return False
    # The seams: a ring inside the ball and a pentagon-like patch in the middle.
    seam = 11 <= radius <= 13.5 or abs(x - 24) <= 1.2 and radius >= 13.5
    return not seam and not radius <= 6


def tridora(x, y):
    return _ring(x, y, 24, 24, 21, 18) or _in_triangle(x, y, (24, 9), (37, 32), (11, 32))


def games(x, y):
    if not _box(x, y, 6, 6, 42, 42):
        return False
    for px, py in ((15, 15), (33, 15), (24, 24), (15, 33), (33, 33)):
        if math.hypot(x - px, y - py) <= 4:
            return False
    return True


def boost(x, y):
    return _in_triangle(x, y, (28, 3), (12, 27), (25, 27)) or _in_triangle(x, y, (23, 21), (36, 21), (20, 45))


def teamcollector(x, y):
    # A shield: straight sides, then a point; a clear band across it.
    if 16 <= y < 20:
        return False
    if _box(x, y, 10, 6, 38, 26):
        return True
    return 26 <= y <= 44 and abs(x - 24) <= 14 * (44 - y) / 18


def christmas(x, y):
    for top, bottom, half in ((4, 18, 9), (12, 28, 13), (20, 38, 17)):
        if top <= y < bottom and abs(x - 24) <= half * (y - top) / (bottom - top):
            return True
    return _box(x, y, 21, 38, 27, 45)


def prizedrop(x, y):
    # The drop: a disc with a point above it; the coin below, a ring.
    drop = math.hypot(x - 24, y - 20) <= 9 or (4 <= y <= 20 and abs(x - 24) <= 9 * (y - 4) / 16)
    return drop or _ring(x, y, 24, 38, 8, 5) and y >= 33


def expand(x, y):
    return _in_triangle(x + 0.5, y + 0.5, (6, 12), (42, 12), (24, 36))


ICONS = {
    "weekend": weekend, "besthands": besthands, "leaderboard": leaderboard, "bingo": bingo,
    "bonustime": bonustime, "dailyspecials": dailyspecials, "sportspredictor": sportspredictor,
    "tridora": tridora, "games": games, "boost": boost,
    "teamcollector": teamcollector, "christmas": christmas, "prizedrop": prizedrop,
    "expand": expand,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, inside in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, _shape(inside))


if __name__ == "__main__":
    main()
