#!/usr/bin/env python3
"""Draws the pictures of the notification views into assets/lobby/.

The notifications button's bell is drawn anti-aliased with cairo at twice
the size of its box; the inbox panel, its header and row backgrounds, the
row icons and the open indicator, and the flash banner (light; its band is
the header's colour) with its close button, and the app rating view's stars
and buttons are computed pixel by pixel. Each is written as an RGBA PNG. Run
it again after changing a drawing and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import colour, write_picture  # noqa: E402
from cairo_picture import disc as round_path  # noqa: E402
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

WHITE = (255, 255, 255)
PANEL = (28, 37, 54)
HEADER = (0, 121, 107)
ROW = (38, 50, 72)
ROW_EDGE = (70, 84, 110)
TICKET = (255, 160, 0)
PROMO = (171, 71, 188)
INFO = (41, 182, 246)
BANNER = (250, 250, 250)
CLOSE = (120, 120, 120)
STAR_OFF = (90, 98, 112)
STAR_ON = (255, 193, 7)
TRANSPARENT = (0, 0, 0, 0)


def flat(colour):
    return lambda x, y: colour + (255,)


def bell(context):
    # A bell of 80 drawn white, tinted by the button's colours: a stem, a
    # dome widening into a rim, and the clapper below it.
    centre = 40.0
    context.rectangle(centre - 3.75, 4, 7.5, 8)
    steps = 32
    for i in range(steps + 1):
        t = i / float(steps)
        context.line_to(centre + 12.5 + 17.5 * t * t, 10 + 45 * t)
    context.line_to(centre + 32.5, 55)
    context.line_to(centre + 32.5, 60)
    context.line_to(centre - 32.5, 60)
    context.line_to(centre - 32.5, 55)
    for i in range(steps, -1, -1):
        t = i / float(steps)
        context.line_to(centre - 12.5 - 17.5 * t * t, 10 + 45 * t)
    context.close_path()
    round_path(context, centre, 66, 6.25)
    colour(context, WHITE)
    context.fill()


def disc(size, colour, mark=None):
    def pixel(x, y):
        c = (size - 1) / 2.0
        r = math.hypot(x - c, y - c) / (size / 2.0)
        if r > 1.0:
            return TRANSPARENT
        coverage = min(1.0, (1.0 - r) * size / 2.0)
        if mark is not None and mark(x / size, y / size):
            return WHITE + (round(255 * coverage),)
        return colour + (round(255 * coverage),)

    return pixel


def ticket_mark(u, v):
    return 0.28 <= u <= 0.72 and 0.38 <= v <= 0.62 and not (0.46 <= u <= 0.54)


def promo_mark(u, v):
    # A star's rough outline: a plus and an x.
    return abs(u - 0.5) < 0.07 and 0.25 < v < 0.75 or abs(v - 0.5) < 0.07 and 0.25 < u < 0.75


def info_mark(u, v):
    return abs(u - 0.5) < 0.07 and (0.42 < v < 0.74 or 0.26 < v < 0.34)


def row(x, y):
    # The row's background with a lighter line along its bottom.
    return (ROW_EDGE if y >= 30 else ROW) + (255,)


def chevron(x, y):
    # A right-pointing chevron, two pixels thick.
    size = 32
    u = x - 10
    v = abs(y - (size - 1) / 2.0)
    return TICKET + (255,) if 0 <= u <= 12 and abs(u - (12 - v)) <= 2.5 and v <= 12 else TRANSPARENT


def cross(x, y):
    size = 32
    d1 = abs(x - y)
    d2 = abs(x + y - (size - 1))
    inside = 7 <= x <= size - 8 and 7 <= y <= size - 8
    return CLOSE + (255,) if inside and (d1 <= 2 or d2 <= 2) else TRANSPARENT


def star(colour):
    # A five-pointed star: its ten corners alternate between two radii.
    size = 64
    cx, cy = (size - 1) / 2.0, size / 2.0 + 2
    corners = []
    for k in range(10):
        radius = 30.0 if k % 2 == 0 else 12.5
        angle = math.pi * k / 5
        corners.append((cx + radius * math.sin(angle), cy - radius * math.cos(angle)))

    def pixel(x, y):
        inside = False
        for i in range(10):
            (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % 10]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
        return colour + (255,) if inside else TRANSPARENT

    return pixel


def button(colour):
    # A flat button with a slightly lighter top half.
    return lambda x, y: tuple(min(255, v + (18 if y < 24 else 0)) for v in colour) + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_picture(os.path.join(OUT, "notifications_bell.png"), 80, 80, bell)
    write_png(os.path.join(OUT, "notifications_panel.png"), 8, 8, flat(PANEL))
    write_png(os.path.join(OUT, "notifications_header.png"), 8, 8, flat(HEADER))
    write_png(os.path.join(OUT, "notifications_row.png"), 32, 32, row)
    write_png(os.path.join(OUT, "notifications_icon_ticket.png"), 48, 48, disc(48, TICKET, ticket_mark))
    write_png(os.path.join(OUT, "notifications_icon_promo.png"), 48, 48, disc(48, PROMO, promo_mark))
    write_png(os.path.join(OUT, "notifications_icon_info.png"), 48, 48, disc(48, INFO, info_mark))
    write_png(os.path.join(OUT, "notifications_open.png"), 32, 32, chevron, scale=2)
    write_png(os.path.join(OUT, "notifications_banner.png"), 8, 8, flat(BANNER))
    write_png(os.path.join(OUT, "notifications_close.png"), 32, 32, cross, scale=2)
    write_png(os.path.join(OUT, "rating_star.png"), 64, 64, star(STAR_OFF))
    write_png(os.path.join(OUT, "rating_star_on.png"), 64, 64, star(STAR_ON))
    write_png(os.path.join(OUT, "rating_yes.png"), 32, 48, button(HEADER), scale=2)
    write_png(os.path.join(OUT, "rating_yes_off.png"), 32, 48, button(ROW_EDGE), scale=2)
    write_png(os.path.join(OUT, "rating_no.png"), 32, 48, button(ROW), scale=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
