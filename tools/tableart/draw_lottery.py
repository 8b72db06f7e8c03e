#!/usr/bin/env python3
"""Draws the pictures of the jackpot sit-and-go lottery into assets/table/.

Standard library only: the prize item (a white disc with a darker rim, so
that the lottery's colour tints it), the highlight ring lit over an item,
the ticket mark of ticket prizes, the waiting screen's panel, the two
looks of an opponent's place (waiting, taken), the level-0 background
that the texture services fetch over HTTP, and the extra-feature offer's
prize shape (a white hexagon the drawn mode's colour tints) and button,
the boost promotion's prize badge (a gold five-pointed star) and the rays
its table animation turns behind the badge, and the white cross of the
token wheel nudge's close button, laid on its plate. Run it again
after changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
TEST_DATA = os.path.join(HERE, "..", "..", "tests", "data", "jackpot")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def disc(size, rim):
    centre = (size - 1) / 2
    radius = size / 2 - 1

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        if d > radius:
            return CLEAR
        if d > radius - rim:
            return (200, 200, 200, 255)
        return WHITE
    return pixel


def ring(size, width):
    centre = (size - 1) / 2
    outer = size / 2 - 1

    def pixel(x, y):
        d = math.hypot(x - centre, y - centre)
        if outer - width <= d <= outer:
            return (255, 236, 120, 255)
        return CLEAR
    return pixel


def ticket(x, y):
    if not (2 <= x < 46 and 8 <= y < 32):
        return CLEAR
    if math.hypot(x - 2, y - 20) < 5 or math.hypot(x - 45, y - 20) < 5:
        return CLEAR
    if 14 <= x < 16 and y % 4 < 2:
        return (120, 60, 0, 255)
    return (255, 170, 40, 255)


def panel(width, height):
    def pixel(x, y):
        if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
            return (120, 140, 200, 255)
        return (16, 22, 48, 235)
    return pixel


def placeholder(colour):
    head = disc(96, 0)

    def pixel(x, y):
        if math.hypot(x - 47.5, y - 34) < 18:
            return colour
        if y >= 58 and abs(x - 47.5) <= 32 - (y - 58) * 0.1 and math.hypot(x - 47.5, y - 96) < 44:
            return colour
        return (40, 44, 60, 255) if head(x, y) != CLEAR else CLEAR
    return pixel


def tridogon(size, rim):
    centre = (size - 1) / 2
    radius = size / 2 - 2

    def inside(x, y, r):
        # A hexagon with flat top and bottom edges.
        dx, dy = abs(x - centre), abs(y - centre)
        return dy <= r * math.sqrt(3) / 2 and dx <= r - dy / math.sqrt(3)

    def pixel(x, y):
        if not inside(x, y, radius):
            return CLEAR
        if not inside(x, y, radius - rim):
            return (190, 190, 190, 255)
        return WHITE
    return pixel


def button(width, height):
    radius = height / 2

    def pixel(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        if math.hypot(x - cx, y - (height - 1) / 2) > radius:
            return CLEAR
        if y < height / 2:
            return (80, 200, 120, 255)
        return (40, 160, 90, 255)
    return pixel


def star(size):
    centre = (size - 1) / 2
    outer = size / 2 - 2
    inner = outer * 0.45

    def pixel(x, y):
        dx, dy = x - centre, centre - y
        d = math.hypot(dx, dy)
        if d > outer:
            return CLEAR
        # The star's edge at this angle: the outer and inner radii meet on
        # straight lines between the ten corners.
        angle = (math.atan2(dx, dy) % (2 * math.pi / 5)) / (2 * math.pi / 5)
        t = abs(angle - 0.5) * 2
        edge = inner + (outer - inner) * t
        if d > edge:
            return CLEAR
        if d > edge - 4:
            return (190, 120, 20, 255)
        return (255, 200, 40, 255)
    return pixel


def rays(size, count):
    centre = (size - 1) / 2
    radius = size / 2 - 1

    def pixel(x, y):
        dx, dy = x - centre, centre - y
        d = math.hypot(dx, dy)
        if d > radius or d < size / 10:
            return CLEAR
        # Alternate wedges lit, fading out towards the rim.
        if int((math.atan2(dx, dy) + math.pi) / (2 * math.pi) * count * 2) % 2:
            return CLEAR
        alpha = int(255 * (1 - d / radius) ** 0.5)
        return (255, 170, 30, alpha)
    return pixel


def cross(size, width):
    centre = (size - 1) / 2
    reach = size * 0.2

    def pixel(x, y):
        dx, dy = x - centre, y - centre
        if max(abs(dx), abs(dy)) > reach:
            return CLEAR
        # Distance to either diagonal.
        if min(abs(dx - dy), abs(dx + dy)) / math.sqrt(2) > width / 2:
            return CLEAR
        return WHITE
    return pixel


def background(x, y):
    shade = int(40 + 50 * y / 400)
    if (x // 40 + y // 40) % 2:
        return (shade, 20, 80, 255)
    return (shade + 20, 30, 100, 255)


def main():
    write_png(os.path.join(OUT, "lottery_item.png"), 128, 128, disc(128, 6), scale=2)
    write_png(os.path.join(OUT, "lottery_highlight.png"), 144, 144, ring(144, 10), scale=2)
    write_png(os.path.join(OUT, "lottery_ticket.png"), 48, 40, ticket)
    write_png(os.path.join(OUT, "lottery_waiting_panel.png"), 64, 64, panel(64, 64))
    write_png(os.path.join(OUT, "lottery_player_waiting.png"), 96, 96, placeholder((110, 110, 120, 255)))
    write_png(os.path.join(OUT, "lottery_player_active.png"), 96, 96, placeholder((80, 220, 120, 255)))
    write_png(os.path.join(OUT, "extra_lottery_tridogon.png"), 128, 128, tridogon(128, 6))
    write_png(os.path.join(OUT, "extra_lottery_button.png"), 200, 48, button(200, 48))
    write_png(os.path.join(OUT, "tridora_boost_prize.png"), 96, 96, star(96))
    write_png(os.path.join(OUT, "tridora_boost_rays.png"), 256, 256, rays(256, 12))
    write_png(os.path.join(OUT, "tridora21_nudge_close.png"), 24, 24, cross(24, 2.5), scale=2)
    os.makedirs(TEST_DATA, exist_ok=True)
    write_png(os.path.join(TEST_DATA, "lottery_background_level0.png"), 400, 400, background)


if __name__ == "__main__":
    main()
