#!/usr/bin/env python3
"""Draws the pictures of the hand replayer's transport bar into assets/table/.

Standard library only: the bar's backing strip and one 32 x 32 picture per
button, a rounded square in the button's own colour with a white symbol in
its middle, plus a grey picture for the disabled look. Run it again after
changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
SIZE = 32
WHITE = (255, 255, 255, 255)
GREY = (96, 96, 96, 255)
CLEAR = (0, 0, 0, 0)
STRIP = (20, 28, 40, 255)

# Button name, colour, symbol. The colours differ so that a picture of the
# bar tells every button apart.
BUTTONS = [
    ("prev_hand", (200, 120, 40), "bar_left"),
    ("goto_start", (40, 120, 200), "bar_left"),
    ("prev_step", (40, 160, 200), "left"),
    ("play", (40, 180, 80), "right"),
    ("stop", (200, 50, 50), "square"),
    ("next_step", (40, 200, 160), "right"),
    ("goto_end", (40, 80, 220), "bar_right"),
    ("goto_flop", (160, 60, 200), "dot1"),
    ("goto_turn", (200, 60, 160), "dot2"),
    ("goto_river", (220, 60, 110), "dot3"),
    ("next_hand", (220, 160, 40), "bar_right"),
]


def inside_rounded_square(x, y, radius=6):
    cx = min(max(x, radius), SIZE - 1 - radius)
    cy = min(max(y, radius), SIZE - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_symbol(symbol, x, y):
    """The symbol covers the middle 16 x 16 only, so the colour shows at the edges."""
    u, v = x - 8, y - 8
    if not (0 <= u < 16 and 0 <= v < 16):
        return False
    # Each triangle's apex points the way its name says.
    right_triangle = u <= 13 and abs(v - 7.5) <= (13 - u) * 0.55
    left_triangle = u >= 2 and abs(v - 7.5) <= (u - 2) * 0.55
    if symbol == "right":
        return right_triangle
    if symbol == "left":
        return left_triangle
    if symbol == "bar_right":
        return (u < 11 and right_triangle) or 12 <= u < 15
    if symbol == "bar_left":
        return (u > 4 and left_triangle) or 1 <= u < 4
    if symbol == "square":
        return 3 <= u < 13 and 3 <= v < 13
    dots = {"dot1": 3, "dot2": 4, "dot3": 5}[symbol]
    return any((u - (2 + 12 * i / max(dots - 1, 1))) ** 2 + (v - 7.5) ** 2 <= 2.2 ** 2 for i in range(dots))


def button_pixel(colour, symbol):
    def pixel(x, y):
        if not inside_rounded_square(x, y):
            return CLEAR
        if in_symbol(symbol, x, y):
            return WHITE
        return colour
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "replay_bar_strip.png"), 8, 8, lambda x, y: STRIP)
    for name, colour, symbol in BUTTONS:
        write_png(os.path.join(OUT, "replay_%s.png" % name), SIZE, SIZE, button_pixel(colour + (255,), symbol))
        write_png(os.path.join(OUT, "replay_%s_disabled.png" % name), SIZE, SIZE, button_pixel(GREY, symbol))


if __name__ == "__main__":
    main()
