#!/usr/bin/env python3
"""Draws the settings popup's tab icons into assets/settings/.

Each icon is a white sign on a clear ground, drawn anti-aliased with cairo
at twice the size it is shown in; the tab strip tints it (normal or
selected). The media page's sign is a speaker with two sound waves, the
general page's a cog, the backgrounds page's a table's oval in a
picture frame, the language page's a globe, the cards page's two cards
fanned and the betting page's a stack of chips; the general page's radio buttons are a ring with a
dot, tinted by their state. Run it again after changing a drawing and
commit its output beside it.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import colour, write_picture  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "settings")
WHITE = (255, 255, 255)


def speaker(context):
    # The cone, then two arcs of sound to its right, in a 56 x 56 box.
    context.move_to(8, 22)
    context.line_to(18, 22)
    context.line_to(30, 10)
    context.line_to(30, 46)
    context.line_to(18, 34)
    context.line_to(8, 34)
    context.close_path()
    colour(context, WHITE)
    context.fill()
    context.set_line_width(4)
    context.set_line_cap(cairo.LINE_CAP_ROUND)
    for radius in (10, 18):
        context.arc(30, 28, radius, -math.pi / 4, math.pi / 4)
        context.stroke()


def cog(context):
    # Eight teeth around a wheel with a hole, in a 56 x 56 box.
    colour(context, WHITE)
    for tooth in range(8):
        context.save()
        context.translate(28, 28)
        context.rotate(tooth * math.pi / 4)
        context.rectangle(-5, -24, 10, 10)
        context.restore()
        context.fill()
    context.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    context.arc(28, 28, 16, 0, 2 * math.pi)
    context.new_sub_path()
    context.arc(28, 28, 7, 0, 2 * math.pi)
    context.fill()


def table_picture(context):
    # A picture frame with a table's oval and its rail inside, in a 56 x 56 box.
    colour(context, WHITE)
    context.set_line_width(4)
    context.rectangle(6, 12, 44, 32)
    context.stroke()
    context.save()
    context.translate(28, 28)
    context.scale(15, 9)
    context.arc(0, 0, 1, 0, 2 * math.pi)
    context.restore()
    context.fill()


def globe(context):
    # A ring with its equator, two meridians and two parallels, in a 56 x 56 box.
    colour(context, WHITE)
    context.set_line_width(3.5)
    context.arc(28, 28, 20, 0, 2 * math.pi)
    context.stroke()
    context.move_to(8, 28)
    context.line_to(48, 28)
    context.stroke()
    context.save()
    context.translate(28, 28)
    context.scale(9, 20)
    context.arc(0, 0, 1, 0, 2 * math.pi)
    context.restore()
    context.stroke()
    for y in (17, 39):
        context.move_to(11, y)
        context.line_to(45, y)
        context.stroke()


def rounded(context, x, y, width, height, radius):
    context.new_sub_path()
    context.arc(x + width - radius, y + radius, radius, -math.pi / 2, 0)
    context.arc(x + width - radius, y + height - radius, radius, 0, math.pi / 2)
    context.arc(x + radius, y + height - radius, radius, math.pi / 2, math.pi)
    context.arc(x + radius, y + radius, radius, math.pi, 3 * math.pi / 2)
    context.close_path()


def cards(context):
    # A card tilted behind an upright one, its outline only, in a 56 x 56 box.
    colour(context, WHITE)
    context.set_line_width(3.5)
    context.save()
    context.translate(22, 30)
    context.rotate(-0.3)
    rounded(context, -12, -18, 24, 34, 4)
    context.restore()
    context.stroke()
    rounded(context, 24, 10, 24, 34, 4)
    context.fill()


def chips(context):
    # Three chips stacked, seen from the side, in a 56 x 56 box.
    colour(context, WHITE)
    for top in (34, 24, 14):
        context.save()
        context.translate(28, top)
        context.scale(18, 6)
        context.arc(0, 0, 1, 0, 2 * math.pi)
        context.restore()
        context.fill()
        context.rectangle(10, top, 36, 6)
        context.fill()
        context.set_operator(cairo.OPERATOR_CLEAR)
        context.set_line_width(2)
        context.save()
        context.translate(28, top + 6)
        context.scale(18, 6)
        context.arc(0, 0, 1, 0, math.pi)
        context.restore()
        context.stroke()
        context.set_operator(cairo.OPERATOR_OVER)


def radio(context):
    # A ring and its dot, in a 24 x 24 box.
    colour(context, WHITE)
    context.set_line_width(2.5)
    context.arc(12, 12, 10, 0, 2 * math.pi)
    context.stroke()
    context.arc(12, 12, 5, 0, 2 * math.pi)
    context.fill()


def main():
    os.makedirs(OUT, exist_ok=True)
    write_picture(os.path.join(OUT, "settings_tab_media.png"), 56, 56, speaker)
    write_picture(os.path.join(OUT, "settings_tab_general.png"), 56, 56, cog)
    write_picture(os.path.join(OUT, "settings_radio.png"), 24, 24, radio)
    write_picture(os.path.join(OUT, "settings_tab_backgrounds.png"), 56, 56, table_picture)
    write_picture(os.path.join(OUT, "settings_tab_language.png"), 56, 56, globe)
    write_picture(os.path.join(OUT, "settings_tab_cards.png"), 56, 56, cards)
    write_picture(os.path.join(OUT, "settings_tab_betting.png"), 56, 56, chips)


if __name__ == "__main__":
    main()
