#!/usr/bin/env python3
"""Draws the pictures of the lobby of one tournament into assets/lobby/.

Standard library only. 20 x 20 marks in colour on transparent: the Hold'em
mark (two green cards), the Omaha mark (four orange cards), the duration
clock, the close cross, the open-in-a-window box, the legend's question
ring and the eye of the hero-row toggle; the 160 x 36 faces of the action
buttons (Register green, Unregister red, Open table blue) and the one grey
face every one of them shows while it is disabled; the 12 x 12 marks of the
players tab: the HUD tags a player gives others (a disc per tag colour) and
the mystery-knockout levels (a gold disc with one pip per level). The status
icons are the tournament list's own white marks (draw_mtt_list.py). Run it again after
changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")
SIZE = 20
CLEAR = (0, 0, 0, 0)
GREEN = (46, 204, 113, 255)
ORANGE = (243, 156, 18, 255)
WHITE = (236, 240, 241, 255)
GREY = (189, 195, 199, 255)


def cards(count, colour):
    width = 7
    step = (SIZE - 4 - width) / max(count - 1, 1)

    def pixel(x, y):
        for i in reversed(range(count)):
            left = 2 + i * step
            top = 3 + (i % 2)
            if left <= x < left + width and top <= y < top + 13:
                edge = x < left + 1 or x >= left + width - 1 or y < top + 1 or y >= top + 12
                return WHITE if edge else colour
        return CLEAR

    return pixel


def ring(radius, thickness, colour):
    def test(x, y):
        d = math.hypot(x - 9.5, y - 9.5)
        return radius - thickness <= d <= radius
    return lambda x, y: colour if test(x, y) else CLEAR


def clock(x, y):
    d = math.hypot(x - 9.5, y - 9.5)
    if 6.5 <= d <= 8.5:
        return WHITE
    if 9 <= x <= 10 and 4 <= y <= 10:
        return WHITE
    if 9 <= y <= 10 and 9 <= x <= 14:
        return WHITE
    return CLEAR


def cross(x, y):
    near = abs(x - y) < 1.5 or abs(x + y - 19) < 1.5
    return WHITE if near and 3 <= x <= 16 and 3 <= y <= 16 else CLEAR


def detach(x, y):
    box = (2 <= x <= 13 and 6 <= y <= 17) and (x in (2, 3, 12, 13) or y in (6, 7, 16, 17))
    arrow = (abs((x - 8) - (11 - y)) < 1.2 and 8 <= x <= 17 and 2 <= y <= 11) or \
        (15 <= x <= 17 and 2 <= y <= 8) or (11 <= x <= 17 and 2 <= y <= 4)
    return WHITE if box or arrow else CLEAR


def legend(x, y):
    d = math.hypot(x - 9.5, y - 9.5)
    if 7.5 <= d <= 9.5:
        return GREY
    hook = 2.5 <= math.hypot(x - 9.5, y - 7.5) <= 4 and (y < 8 or x > 10)
    stem = 9 <= x <= 10 and 10 <= y <= 12
    dot = 9 <= x <= 10 and 14 <= y <= 15
    return WHITE if hook or stem or dot else CLEAR


def eye(x, y):
    inside = ((x - 9.5) / 8.5) ** 2 + ((y - 9.5) / 4.5) ** 2
    if 0.7 <= inside <= 1.0:
        return WHITE
    if math.hypot(x - 9.5, y - 9.5) <= 2.6:
        return WHITE
    return CLEAR


BUTTON_WIDTH = 160
BUTTON_HEIGHT = 36


def face(fill):
    edge = tuple(max(0, c - 24) for c in fill[:3]) + (255,)

    def pixel(x, y):
        border = x < 1 or y < 1 or x >= BUTTON_WIDTH - 1 or y >= BUTTON_HEIGHT - 1
        return edge if border else fill

    return pixel


# Deep enough that the near-white caption reads at 4.5:1 or better on each
# face, with margin for its anti-aliased edges.
BUTTONS = {
    "mtt_lobby_button_register.png": face((24, 106, 59, 255)),
    "mtt_lobby_button_unregister.png": face((160, 42, 32, 255)),
    "mtt_lobby_button_open_table.png": face((30, 96, 146, 255)),
    # Dull and dark, so that no state of a live button is mistaken for it.
    "mtt_lobby_button_off.png": face((74, 84, 94, 255)),
}

MARK = 12
# One colour per HUD tag, 1 to 8.
TAG_COLOURS = [(231, 76, 60, 255), (230, 126, 34, 255), (241, 196, 15, 255), (46, 204, 113, 255),
               (26, 188, 156, 255), (52, 152, 219, 255), (155, 89, 182, 255), (236, 240, 241, 255)]
GOLD = (241, 196, 15, 255)
DARK = (44, 62, 80, 255)
LEVELS = 5


def tag_disc(colour):
    def pixel(x, y):
        distance = math.hypot(x - 5.5, y - 5.5)
        if distance <= 4.5:
            return colour
        if distance <= 5.5:
            return DARK
        return CLEAR

    return pixel


def level_disc(level):
    def pixel(x, y):
        if math.hypot(x - 5.5, y - 5.5) > 5.5:
            return CLEAR
        # The pips sit in one row across the middle.
        width = 2 * level - 1
        left = 6 - width // 2 - 1
        if 5 <= y <= 6 and left <= x < left + width and (x - left) % 2 == 0:
            return DARK
        return GOLD

    return pixel


MARKS = {"hud_tag_%d.png" % (index + 1): tag_disc(colour) for index, colour in enumerate(TAG_COLOURS)}
MARKS.update({"mtt_lobby_pko_level_%d.png" % level: level_disc(level) for level in range(1, LEVELS + 1)})

PICTURES = {
    "mtt_lobby_texas.png": cards(2, GREEN),
    "mtt_lobby_omaha.png": cards(4, ORANGE),
    "mtt_lobby_clock.png": clock,
    "mtt_lobby_close.png": cross,
    "mtt_lobby_detach.png": detach,
    "mtt_lobby_legend.png": legend,
    "mtt_lobby_eye.png": eye,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixel in PICTURES.items():
        write_png(os.path.join(OUT, name), SIZE, SIZE, pixel)
    for name, pixel in MARKS.items():
        write_png(os.path.join(OUT, name), MARK, MARK, pixel)
    for name, pixel in BUTTONS.items():
        write_png(os.path.join(OUT, name), BUTTON_WIDTH, BUTTON_HEIGHT, pixel)


if __name__ == "__main__":
    main()
