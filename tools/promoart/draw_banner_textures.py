#!/usr/bin/env python3
"""Draws the pictures of the lobby's promotion banner carousel:

  assets/promotions/banners/jackpot_banner.png   the jackpot launch banner's
      background: deep violet in a gold frame;
  assets/promotions/banners/token_wheel_banner.png   the token wheel's
      banner: deep teal with an amber wheel of eight spokes at its right;
  tests/data/promotions/banners/cash_week.png    the double's back-office
      banners, one colour each with lighter diagonal stripes: green (cash),
  tests/data/promotions/banners/sng_daily.png    blue (sit-and-go)
  tests/data/promotions/banners/jackpot_news.png and orange (jackpot news).

Each is 240 x 116, the carousel's page size. Standard library only. Run it again
after changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
WIDTH, HEIGHT = 240, 116
VIOLET = (74, 20, 140, 255)
GOLD = (255, 193, 7, 255)
GREEN = (46, 125, 50, 255)
BLUE = (21, 101, 192, 255)
ORANGE = (230, 81, 0, 255)
TEAL = (0, 96, 100, 255)
AMBER = (255, 213, 79, 255)
WHEEL_CENTRE = (196, 58)
WHEEL_RADIUS = 36


def jackpot(x, y):
    if x < 4 or y < 4 or x >= WIDTH - 4 or y >= HEIGHT - 4:
        return GOLD
    return VIOLET


def token_wheel(x, y):
    dx, dy = x - WHEEL_CENTRE[0], y - WHEEL_CENTRE[1]
    distance = math.hypot(dx, dy)
    if WHEEL_RADIUS - 5 <= distance <= WHEEL_RADIUS or distance <= 5:
        return AMBER
    if distance < WHEEL_RADIUS:
        # Eight spokes, each about three pixels wide.
        angle = math.atan2(dy, dx) % (math.pi / 4)
        if min(angle, math.pi / 4 - angle) * distance < 1.5:
            return AMBER
    return TEAL


def striped(colour):
    lighter = tuple(min(255, c + 40) for c in colour[:3]) + (255,)

    def pixel(x, y):
        # Stripes only in the right third, so that the texts on the left read well.
        return lighter if x > 170 and (x + y) % 40 < 12 else colour
    return pixel


def main():
    pictures = [
        ("assets/promotions/banners/jackpot_banner.png", jackpot),
        ("assets/promotions/banners/token_wheel_banner.png", token_wheel),
        ("tests/data/promotions/banners/cash_week.png", striped(GREEN)),
        ("tests/data/promotions/banners/sng_daily.png", striped(BLUE)),
        ("tests/data/promotions/banners/jackpot_news.png", striped(ORANGE)),
    ]
    for name, pixel in pictures:
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, WIDTH, HEIGHT, pixel)


if __name__ == "__main__":
    main()
