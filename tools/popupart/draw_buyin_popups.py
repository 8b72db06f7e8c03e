#!/usr/bin/env python3
"""Draws the pictures of the buy-in popups into assets/popups/.

Standard library only: the popups' panel, the confirm and close buttons, the
cash coin and the ticket of the payment choice, the drop-down arrow and the
bonus-shop star. Run it again after changing a drawing and commit its
output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "popups")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def rounded(width, height, radius):
    def inside(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def panel(width, height):
    """A dark blue-green panel with a 3 px gold edge, drawn at its size on screen."""
    outer = rounded(width, height, 14)
    inner = rounded(width - 6, height - 6, 11)

    def pixel(x, y):
        if not outer(x, y):
            return CLEAR
        if 3 <= x < width - 3 and 3 <= y < height - 3 and inner(x - 3, y - 3):
            shade = 28 + (y * 12) // height
            return (shade - 6, shade + 14, shade + 22, 255)
        return (212, 175, 55, 255)
    return pixel


def button(colour, width=200, height=44):
    inside = rounded(width, height, 10)

    def pixel(x, y):
        if not inside(x, y):
            return CLEAR
        light = 30 if y < height // 2 - 2 else 0
        return tuple(min(255, c + light) for c in colour[:3]) + (255,)
    return pixel


def close(x, y):
    if (x - 15.5) ** 2 + (y - 15.5) ** 2 > 15.5 ** 2:
        return CLEAR
    u, v = x - 15.5, y - 15.5
    if abs(abs(u) - abs(v)) <= 1.5 and abs(u) <= 8:
        return WHITE
    return (120, 40, 40, 255)


def coin(x, y):
    d = (x - 15.5) ** 2 + (y - 15.5) ** 2
    if d > 15.5 ** 2:
        return CLEAR
    if d > 12.5 ** 2:
        return (184, 134, 11, 255)
    if 13 <= x < 19 and 7 <= y < 25:
        return (255, 248, 200, 255)
    return (240, 196, 40, 255)


def ticket(x, y):
    if not (2 <= y < 30 and 0 <= x < 32):
        return CLEAR
    # Notches on both ends, a perforation down the middle.
    if (x - 0) ** 2 + (y - 16) ** 2 < 25 or (x - 31) ** 2 + (y - 16) ** 2 < 25:
        return CLEAR
    if 21 <= x < 22 and y % 4 < 2:
        return (250, 230, 200, 255)
    return (229, 57, 53, 255)


def arrow(x, y):
    # A down-pointing triangle.
    if 5 <= y < 13 and abs(x - 7.5) <= (13 - y) * 0.9:
        return WHITE
    return CLEAR


def star(x, y):
    import math
    u, v = x - 15.5, y - 15.5
    r = math.hypot(u, v)
    if r > 15:
        return CLEAR
    a = math.atan2(v, u) + math.pi / 2
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = 6 + 9 * abs(1 - 2 * k) ** 1.5
    return (255, 193, 7, 255) if r <= edge else CLEAR


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "buyin_panel.png"), 520, 460, panel(520, 460))
    write_png(os.path.join(OUT, "buyin_panel_small.png"), 420, 320, panel(420, 320))
    write_png(os.path.join(OUT, "buyin_confirm.png"), 200, 44, button((46, 125, 50)))
    write_png(os.path.join(OUT, "buyin_cancel.png"), 200, 44, button((84, 94, 110)))
    write_png(os.path.join(OUT, "buyin_small_confirm.png"), 120, 40, button((46, 125, 50), 120, 40))
    write_png(os.path.join(OUT, "buyin_small_cancel.png"), 120, 40, button((84, 94, 110), 120, 40))
    write_png(os.path.join(OUT, "buyin_tables_button.png"), 80, 40, button((84, 94, 110), 80, 40))
    write_png(os.path.join(OUT, "buyin_close.png"), 32, 32, close)
    write_png(os.path.join(OUT, "buyin_coin.png"), 32, 32, coin)
    write_png(os.path.join(OUT, "buyin_ticket.png"), 32, 32, ticket)
    write_png(os.path.join(OUT, "buyin_arrow.png"), 16, 16, arrow)
    write_png(os.path.join(OUT, "buyin_star.png"), 32, 32, star)


if __name__ == "__main__":
    main()
