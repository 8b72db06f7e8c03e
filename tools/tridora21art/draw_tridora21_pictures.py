#!/usr/bin/env python3
"""Draws the token wheel's pictures into assets/games/tridora21/:

  wheel.png            the wheel's body: a dark disc with a golden rim;
  sector.png           a sector's plate: a dark blue rounded plate;
  highlight<t>.png     a lit sector of tier t: the plate in the tier's colour
                       (gold, cyan, magenta);
  edge<t>.png          a sector's edge light of tier t: a bar in that colour;
  cover<t>.png         the centre cover of tier t: a disc in that colour with
                       a white ring;
  spiral<t>_<i>.png    slice i of four of the win spiral of tier t: one side
                       of a white frame around the sector, tinted;
  ticket.png           the won prize's ticket: a cream ticket with notches;
  spin.png             the spin button: a green pill with a white triangle;
  popup_panel.png      the info popup's panel: deep blue with a light rim;
  popup_close.png      the popup's close button: a white cross on a red disc;
  popup_check.png      the popup's check box: a white square with a dark rim.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "games", "tridora21")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
DARK = (30, 30, 30, 255)
RED = (200, 40, 40, 255)
NIGHT = (16, 20, 48, 255)
GOLD = (230, 180, 40, 255)
PLATE = (28, 44, 110, 255)
PLATE_RIM = (70, 96, 190, 255)
# The tiers' colours: gold, cyan, magenta.
TIERS = [(250, 196, 30, 255), (30, 210, 230, 255), (230, 60, 200, 255)]
CREAM = (250, 238, 200, 255)
GREEN = (20, 160, 70, 255)
POPUP = (20, 34, 90, 255)
POPUP_RIM = (150, 170, 230, 255)

SECTOR_W, SECTOR_H = 300, 170


def rounded(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return math.hypot(x - cx, y - cy) <= radius


def wheel(x, y):
    r = math.hypot(x - 400, y - 400)
    if r > 400:
        return CLEAR
    return GOLD if r > 384 else NIGHT


def sector(x, y):
    if not rounded(x, y, SECTOR_W, SECTOR_H, 24):
        return CLEAR
    return PLATE if rounded(x - 6, y - 6, SECTOR_W - 12, SECTOR_H - 12, 18) else PLATE_RIM


def highlight(colour):
    def pixel(x, y):
        return colour if rounded(x, y, SECTOR_W, SECTOR_H, 24) else CLEAR
    return pixel


def edge(colour):
    def pixel(x, y):
        return colour if rounded(x, y, 200, 12, 6) else CLEAR
    return pixel


def cover(colour):
    def pixel(x, y):
        r = math.hypot(x - 100, y - 100)
        if r > 100:
            return CLEAR
        return WHITE if 84 < r <= 92 else colour
    return pixel


def spiral(colour, side):
    # Side 0 top, 1 right, 2 bottom, 3 left of a frame around the sector.
    def pixel(x, y):
        if not rounded(x, y, SECTOR_W, SECTOR_H, 24) or rounded(x - 10, y - 10, SECTOR_W - 20, SECTOR_H - 20, 16):
            return CLEAR
        dx, dy = x - SECTOR_W / 2, (y - SECTOR_H / 2) * SECTOR_W / SECTOR_H
        nearest = 0 if dy < -abs(dx) else 2 if dy > abs(dx) else 1 if dx > 0 else 3
        return tuple(min(255, c + 60) for c in colour[:3]) + (255,) if nearest == side else CLEAR
    return pixel


def ticket(x, y):
    if not rounded(x, y, 560, 240, 20):
        return CLEAR
    if math.hypot(x, y - 120) < 28 or math.hypot(x - 560, y - 120) < 28:
        return CLEAR
    if 12 <= x < 548 and 12 <= y < 228 and (x < 16 or x >= 544 or y < 16 or y >= 224):
        return GOLD
    return CREAM


def spin(x, y):
    if not rounded(x, y, 320, 110, 55):
        return CLEAR
    # A play triangle left of centre.
    tx, ty = x - 60, y - 55
    if 0 <= tx <= 36 and abs(ty) <= 22 - tx * 22 / 36:
        return WHITE
    return GREEN


def popup_panel(x, y):
    if not rounded(x, y, 480, 320, 20):
        return CLEAR
    return POPUP if rounded(x - 6, y - 6, 468, 308, 14) else POPUP_RIM


def popup_close(x, y):
    r = math.hypot(x - 20, y - 20)
    if r > 20:
        return CLEAR
    if abs((x - 20) - (y - 20)) <= 3 and r <= 12 or abs((x - 20) + (y - 20)) <= 3 and r <= 12:
        return WHITE
    return RED


def popup_check(x, y):
    if x < 2 or y < 2 or x >= 30 or y >= 30:
        return DARK
    return WHITE


def main():
    pictures = [("wheel.png", 800, 800, wheel), ("sector.png", SECTOR_W, SECTOR_H, sector),
                ("ticket.png", 560, 240, ticket), ("spin.png", 320, 110, spin),
                ("popup_panel.png", 480, 320, popup_panel), ("popup_close.png", 40, 40, popup_close),
                ("popup_check.png", 32, 32, popup_check)]
    for tier, colour in enumerate(TIERS):
        pictures += [("highlight%d.png" % tier, SECTOR_W, SECTOR_H, highlight(colour)),
                     ("edge%d.png" % tier, 200, 12, edge(colour)), ("cover%d.png" % tier, 200, 200, cover(colour))]
        pictures += [("spiral%d_%d.png" % (tier, side), SECTOR_W, SECTOR_H, spiral(colour, side)) for side in range(4)]
    os.makedirs(OUT, exist_ok=True)
    for name, width, height, pixel in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel)


if __name__ == "__main__":
    main()
