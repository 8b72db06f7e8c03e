#!/usr/bin/env python3
"""Draws the pictures of the table's leave and sit-out popup, side bar, seat
emotes, chat popup and disconnection indicator into assets/table/.

Standard library only, 32 x 32 icons unless said otherwise: the options'
icons (sit out: pause bars; next big blind: a ringed disc; every table: two
stacked pause signs; leave: an arrow out of a door), the side bar's buttons
(tournament information: an "i" disc, blue, and its highlighted form in
amber; the HUD switch: three bars, grey and highlighted green; the bingo
board: a purple disc holding a white three by three grid), the chat
popup's buttons (mute: a crossed speaker, unmute: a speaker with waves,
close: a cross, 24 x 24), the emote's speech bubble (120 x 80) and the
lost connection's sign (a struck-through signal, 64 x 64, written at twice
that size: the table shows it larger). Run it again after changing a
drawing and commit its output beside it.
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
BLUE = (33, 150, 243, 255)
AMBER = (255, 193, 7, 255)
GREY = (120, 130, 140, 255)
GREEN = (67, 160, 71, 255)
RED = (229, 57, 53, 255)
PURPLE = (142, 36, 170, 255)


def in_rect(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def disc_distance(x, y, size):
    c = (size - 1) / 2.0
    return math.hypot(x - c, y - c), c


def pause_pixel(x, y):
    return WHITE if in_rect(x, y, 8, 6, 13, 26) or in_rect(x, y, 19, 6, 24, 26) else CLEAR


def big_blind_pixel(x, y):
    d, c = disc_distance(x, y, 32)
    if c - 3 <= d <= c:
        return WHITE
    return WHITE if d <= 6 else CLEAR


def all_tables_pixel(x, y):
    for left, top in ((3, 3), (13, 13)):
        if in_rect(x, y, left, top, left + 16, top + 16):
            inner = in_rect(x, y, left + 4, top + 3, left + 7, top + 13) or in_rect(x, y, left + 9, top + 3, left + 12, top + 13)
            return WHITE if inner or not in_rect(x, y, left + 1, top + 1, left + 15, top + 15) else (40, 50, 70, 255)
    return CLEAR


def leave_pixel(x, y):
    if in_rect(x, y, 4, 4, 16, 28) and not in_rect(x, y, 7, 7, 16, 25):
        return WHITE
    if in_rect(x, y, 12, 14, 24, 18):
        return WHITE
    # The arrow's head, pointing right.
    if 22 <= x < 30 and abs(y - 15.5) <= (29 - x) * 0.9:
        return WHITE
    return CLEAR


def info_pixel(color):
    def pixel(x, y):
        d, c = disc_distance(x, y, 32)
        if d > c:
            return CLEAR
        if in_rect(x, y, 14, 7, 18, 11) or in_rect(x, y, 14, 13, 18, 25):
            return WHITE
        return color

    return pixel


def hud_pixel(color):
    def pixel(x, y):
        for left, top in ((5, 16), (13, 9), (21, 4)):
            if in_rect(x, y, left, top, left + 6, 28):
                return color
        return CLEAR

    return pixel


def bingo_pixel(color):
    def pixel(x, y):
        d, c = disc_distance(x, y, 32)
        if d > c:
            return CLEAR
        for left in (8, 14, 20):
            for top in (8, 14, 20):
                if in_rect(x, y, left, top, left + 4, top + 4):
                    return WHITE
        return color

    return pixel


def speaker(x, y):
    return in_rect(x, y, 3, 9, 8, 15) or (8 <= x < 13 and abs(y - 11.5) <= (x - 8) + 2.5)


def mute_pixel(x, y):
    if speaker(x, y):
        return WHITE
    if 14 <= x < 22 and 8 <= y < 16 and (abs((x - 14) - (y - 8)) <= 1 or abs((x - 14) - (15 - y)) <= 1):
        return RED
    return CLEAR


def unmute_pixel(x, y):
    if speaker(x, y):
        return WHITE
    for radius in (5, 9):
        d = math.hypot(x - 11, y - 11.5)
        if x >= 14 and abs(d - radius) <= 0.9:
            return WHITE
    return CLEAR


def close_pixel(x, y):
    if 4 <= x < 20 and 4 <= y < 20 and (abs(x - y) <= 1.2 or abs(x - (23 - y)) <= 1.2):
        return WHITE
    return CLEAR


def bubble_pixel(x, y):
    # A rounded white bubble with a thin dark rim and a tail at the bottom left.
    radius = 16
    left, top, right, bottom = 0, 0, 119, 67
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    d = math.hypot(x - cx, y - cy)
    if y <= bottom and d <= radius:
        return (60, 70, 90, 255) if d > radius - 2 else (250, 250, 245, 240)
    if 68 <= y < 80 and 18 <= x <= 18 + (79 - y):
        return (250, 250, 245, 240)
    return CLEAR


def disconnected_pixel(x, y):
    # The connection's signal, a dot under three arcs opening upwards, struck
    # through by a red bar from the top left to the bottom right (64 x 64).
    if abs((x - 32) - (y - 32)) <= 3.5 and 8 <= x < 57:
        return RED
    d = math.hypot(x - 32, y - 50)
    if d <= 5:
        return WHITE
    upwards = y < 50 and abs(x - 32) <= (50 - y) * 1.2
    for radius in (16, 28, 40):
        if upwards and radius - 3 <= d <= radius + 3:
            return WHITE
    return CLEAR


def main():
    pictures = [
        ("leave_icon_sitout.png", 32, 32, pause_pixel),
        ("leave_icon_big_blind.png", 32, 32, big_blind_pixel),
        ("leave_icon_all_tables.png", 32, 32, all_tables_pixel),
        ("leave_icon_leave.png", 32, 32, leave_pixel),
        ("side_info.png", 32, 32, info_pixel(BLUE)),
        ("side_info_on.png", 32, 32, info_pixel(AMBER)),
        ("side_hud.png", 32, 32, hud_pixel(GREY)),
        ("side_hud_on.png", 32, 32, hud_pixel(GREEN)),
        ("side_bingo.png", 32, 32, bingo_pixel(PURPLE)),
        ("side_bingo_on.png", 32, 32, bingo_pixel(AMBER)),
        ("chat_mute.png", 24, 24, mute_pixel),
        ("chat_unmute.png", 24, 24, unmute_pixel),
        ("chat_close.png", 24, 24, close_pixel),
        ("emote_bubble.png", 120, 80, bubble_pixel),
    ]
    for name, width, height, pixel in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel)
    # Shown at one and a half times its box over the table.
    write_png(os.path.join(OUT, "disconnected.png"), 64, 64, disconnected_pixel, scale=2)


if __name__ == "__main__":
    main()
