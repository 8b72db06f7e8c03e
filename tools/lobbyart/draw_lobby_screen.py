#!/usr/bin/env python3
"""Draws the pictures of the lobby's own screen into assets/lobby/.

The top bar and the bottom bar, the main-menu button and the message box's
panel are computed pixel by pixel; the pictures with curved or slanted edges
(the logotype, a gold plate with a red diamond, the bottom bar's button
icons, each a white sign on a plate of its own colour: the dashboard's four
tiles, the promotions' star and the settings' gear, and the message box's
two answer buttons, a check and a cross) are drawn anti-aliased with cairo
at twice the size of the box they are shown in. Each is written as an RGBA
PNG. The colours are flat inside each shape so that drawing tests can find
them in a read-back picture. Run it again after
changing a drawing and commit its output beside it.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import colour, diamond, disc, rounded_rectangle, write_picture  # noqa: E402
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

TOP_BAR = (18, 30, 52)
BOTTOM_BAR = (30, 58, 95)
BOTTOM_EDGE = (64, 160, 224)
LOGO_PLATE = (255, 179, 0)
LOGO_DIAMOND = (198, 40, 40)
WHITE = (255, 255, 255)
DASHBOARD = (0, 150, 136)
PROMOTIONS = (216, 27, 96)
SETTINGS = (158, 158, 158)
PACKAGE = (123, 31, 162)
BOX_PANEL = (38, 50, 56)
ACCEPT = (67, 160, 71)
REFUSE = (229, 57, 53)
CLEAR = (0, 0, 0, 0)


def bottom_bar(x, y):
    # A flat bar with a bright line along its top.
    return (BOTTOM_EDGE if y < 3 else BOTTOM_BAR) + (255,)


def logotype(context):
    # A gold plate of 320 x 96 with rounded ends and a red diamond at its left.
    rounded_rectangle(context, 0, 0, 320, 96, 48)
    colour(context, LOGO_PLATE)
    context.fill()
    diamond(context, 60, 48, 28, 36)
    colour(context, LOGO_DIAMOND)
    context.fill()


def menu_button(x, y):
    # Three white bars on a clear ground.
    size = 48
    if not 8 <= x < size - 8:
        return CLEAR
    for top in (12, 22, 32):
        if top <= y < top + 4:
            return WHITE + (255,)
    return CLEAR


def bottom_bar_icon(shade, sign):
    # An 80 x 80 plate with rounded corners and a white sign over its middle.
    def draw(context):
        rounded_rectangle(context, 0, 0, 80, 80, 18)
        colour(context, shade)
        context.fill()
        colour(context, WHITE)
        context.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        sign(context)
        context.fill()

    return draw


def tiles(context):
    # The dashboard: four tiles of a board.
    for left in (19, 43):
        for top in (19, 43):
            rounded_rectangle(context, left, top, 18, 18, 4)


def star(context):
    # The promotions: a five-pointed star.
    for point in range(10):
        radius = 26 if point % 2 == 0 else 11
        angle = -math.pi / 2 + point * math.pi / 5
        context.line_to(40 + radius * math.cos(angle), 42 + radius * math.sin(angle))
    context.close_path()


def gift(context):
    # The promotion package: a box with its lid, split by a ribbon, and a bow.
    for left, right in ((18, 37), (43, 62)):
        context.rectangle(left, 30, right - left, 10)
    for left, right in ((22, 37), (43, 58)):
        context.rectangle(left, 42, right - left, 22)
    disc(context, 33, 24, 6)
    disc(context, 47, 24, 6)


def gear(context):
    # The settings: a wheel of eight teeth with a hole through its hub.
    teeth = 8
    for tooth in range(teeth):
        middle = tooth * 2 * math.pi / teeth
        context.arc(40, 40, 27, middle - 0.17, middle + 0.17)
        context.arc(40, 40, 19, middle + 0.36, middle + 2 * math.pi / teeth - 0.36)
    context.close_path()
    disc(context, 40, 40, 9)


def answer_disc(shade, mark):
    # A disc of 96 with a white mark stroked over it.
    def draw(context):
        disc(context, 48, 48, 48)
        colour(context, shade)
        context.fill()
        colour(context, WHITE)
        context.set_line_width(11)
        context.set_line_cap(cairo.LINE_CAP_ROUND)
        context.set_line_join(cairo.LINE_JOIN_ROUND)
        mark(context)
        context.stroke()

    return draw


def check(context):
    context.move_to(28, 50)
    context.line_to(42, 64)
    context.line_to(70, 34)


def cross(context):
    context.move_to(30, 30)
    context.line_to(66, 66)
    context.move_to(66, 30)
    context.line_to(30, 66)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "lobby_top_bar.png"), 8, 8, lambda x, y: TOP_BAR + (255,))
    write_png(os.path.join(OUT, "lobby_bottom_bar.png"), 8, 32, bottom_bar)
    write_picture(os.path.join(OUT, "lobby_logotype.png"), 320, 96, logotype)
    write_png(os.path.join(OUT, "lobby_menu_button.png"), 48, 48, menu_button, scale=2)
    write_picture(os.path.join(OUT, "lobby_dashboard_icon.png"), 80, 80, bottom_bar_icon(DASHBOARD, tiles))
    write_picture(os.path.join(OUT, "lobby_promotions_icon.png"), 80, 80, bottom_bar_icon(PROMOTIONS, star))
    write_picture(os.path.join(OUT, "lobby_settings_icon.png"), 80, 80, bottom_bar_icon(SETTINGS, gear))
    write_picture(os.path.join(OUT, "lobby_promo_package_icon.png"), 80, 80, bottom_bar_icon(PACKAGE, gift))
    write_png(os.path.join(OUT, "lobby_box_panel.png"), 8, 8, lambda x, y: BOX_PANEL + (255,))
    write_picture(os.path.join(OUT, "lobby_box_accept.png"), 96, 96, answer_disc(ACCEPT, check))
    write_picture(os.path.join(OUT, "lobby_box_refuse.png"), 96, 96, answer_disc(REFUSE, cross))
    return 0


if __name__ == "__main__":
    sys.exit(main())
