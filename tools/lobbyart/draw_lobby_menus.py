#!/usr/bin/env python3
"""Draws the pictures of the lobby's menus and notices into assets/lobby/.

Standard library only: the unread-messages button's envelope, the casino button's wheel and the new-feature balloon's
body and arrow, each computed pixel by pixel and written as an RGBA PNG. Run it again after
changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

WHITE = (255, 255, 255)
BALLOON = (0, 150, 136)
CLEAR = (0, 0, 0, 0)


def envelope(x, y):
    # A white envelope with its flap drawn as a darker V.
    if not (2 <= x < 30 and 7 <= y < 25):
        return CLEAR
    flap = abs((x - 15.5) * 9.0 / 14.0 - 0) <= (y - 7) + 0.5 and abs(abs(x - 15.5) * 9.0 / 14.0 - (y - 7)) < 1.2
    return (120, 130, 140, 255) if flap else WHITE + (255,)


def balloon(x, y):
    # A box with rounded corners.
    width, height, radius = 64, 32, 6
    cx = min(max(x, radius), width - 1 - radius)
    cy = min(max(y, radius), height - 1 - radius)
    inside = (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return BALLOON + (255,) if inside else CLEAR


def arrow(x, y):
    # A triangle pointing down, 16 wide and 12 high.
    half = (12 - y) * 8.0 / 12.0
    return BALLOON + (255,) if abs(x - 7.5) <= half else CLEAR


def casino_wheel(x, y):
    # A white wheel with eight red pockets around a red hub.
    import math
    dx, dy = x - 15.5, y - 15.5
    distance = math.hypot(dx, dy)
    if distance > 15:
        return CLEAR
    if distance <= 4:
        return (200, 30, 40, 255)
    if distance >= 10:
        pocket = int((math.atan2(dy, dx) + math.pi) / (math.pi / 4)) % 2 == 0
        return (200, 30, 40, 255) if pocket else WHITE + (255,)
    return WHITE + (255,) if distance >= 9 else (40, 120, 60, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "lobby_mail_icon.png"), 32, 32, envelope, scale=2)
    write_png(os.path.join(OUT, "lobby_casino_icon.png"), 32, 32, casino_wheel, scale=2)
    write_png(os.path.join(OUT, "lobby_balloon.png"), 64, 32, balloon, scale=3)
    write_png(os.path.join(OUT, "lobby_balloon_arrow.png"), 16, 12, arrow)
    return 0


if __name__ == "__main__":
    sys.exit(main())
