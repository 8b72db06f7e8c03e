#!/usr/bin/env python3
"""Draws the bonus-time card pick's pictures into assets/games/bonustime/
(or the folder given as the first argument), one folder per theme:

  <theme>/card_back.png      a card's back: the theme's colour with a lattice
                             of diamonds inside a light rim;
  <theme>/card0.png          the losing face: a grey card with a dark ring;
  <theme>/card1.png-card3.png  the prize faces: a white card in the theme's
                             rim with one, two or three gold coins;
  <theme>/background_l.png   the table: the theme's colour darkening downwards,
  <theme>/background_p.png   for the landscape and the portrait stage;

and, for every theme, info_panel.png: the information panel's dark plate
with a gold rim. Themes are "default" and "winter", the names the bonus-time
promotion gives (lower case). Cards are drawn in a 120 x 168 box, the panel
in 360 x 120, the backgrounds in 512 x 288 (stretched over the stage).

Debian's python3 with its cairo module. Run it again after changing a
drawing and commit its output beside it.
"""
import os
import sys

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import colour, diamond, disc, rounded_rectangle, write_picture  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "games", "bonustime")
CARD = (120, 168)
WHITE = (255, 255, 255)
GOLD = (255, 193, 7)
GOLD_DARK = (176, 118, 0)
GREY = (150, 156, 164)
DARK = (33, 37, 43)
PANEL = (20, 28, 40)
# The theme's colour and its lighter rim.
THEMES = {
    "default": ((22, 58, 130), (120, 170, 240)),
    "winter": ((24, 118, 160), (214, 240, 252)),
}
PRIZE_FACES = 3


def card_outline(context):
    rounded_rectangle(context, 2, 2, CARD[0] - 4, CARD[1] - 4, 12)


def card_back(theme):
    body, rim = THEMES[theme]

    def draw(context):
        card_outline(context)
        colour(context, rim)
        context.fill()
        rounded_rectangle(context, 8, 8, CARD[0] - 16, CARD[1] - 16, 8)
        colour(context, body)
        context.fill()
        for row in range(7):
            for column in range(5):
                diamond(context, 20 + column * 20, 24 + row * 20, 6, 8)
        colour(context, rim, 110)
        context.fill()
    return draw


def losing_face(context):
    card_outline(context)
    colour(context, GREY)
    context.fill()
    disc(context, CARD[0] / 2, CARD[1] / 2, 30)
    disc(context, CARD[0] / 2, CARD[1] / 2, 20)
    # The inner disc cuts the outer one into a ring.
    context.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    colour(context, DARK)
    context.fill()


def prize_face(theme, coins):
    body, _ = THEMES[theme]

    def draw(context):
        card_outline(context)
        colour(context, body)
        context.fill()
        rounded_rectangle(context, 8, 8, CARD[0] - 16, CARD[1] - 16, 8)
        colour(context, WHITE)
        context.fill()
        # The coins stand in a column, centred on the card.
        top = CARD[1] / 2 - (coins - 1) * 20
        for coin in range(coins):
            cy = top + coin * 40
            disc(context, CARD[0] / 2, cy, 19)
            colour(context, GOLD_DARK)
            context.fill()
            disc(context, CARD[0] / 2, cy, 15)
            colour(context, GOLD)
            context.fill()
    return draw


def background(theme, width, height):
    body, _ = THEMES[theme]

    def draw(context):
        gradient = cairo.LinearGradient(0, 0, 0, height)
        gradient.add_color_stop_rgb(0, *(c / 255.0 for c in body))
        gradient.add_color_stop_rgb(1, *(c / 255.0 * 0.35 for c in body))
        context.rectangle(0, 0, width, height)
        context.set_source(gradient)
        context.fill()
    return draw


def info_panel(context):
    rounded_rectangle(context, 2, 2, 356, 116, 18)
    colour(context, GOLD)
    context.fill()
    rounded_rectangle(context, 6, 6, 348, 108, 14)
    colour(context, PANEL, 235)
    context.fill()


def main(out):
    for theme in THEMES:
        folder = os.path.join(out, theme)
        os.makedirs(folder, exist_ok=True)
        write_picture(os.path.join(folder, "card_back.png"), CARD[0], CARD[1], card_back(theme))
        write_picture(os.path.join(folder, "card0.png"), CARD[0], CARD[1], losing_face)
        for coins in range(1, PRIZE_FACES + 1):
            write_picture(os.path.join(folder, "card%d.png" % coins), CARD[0], CARD[1], prize_face(theme, coins))
        write_picture(os.path.join(folder, "background_l.png"), 512, 288, background(theme, 512, 288))
        write_picture(os.path.join(folder, "background_p.png"), 288, 512, background(theme, 288, 512))
    write_picture(os.path.join(out, "info_panel.png"), 360, 120, info_panel)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else OUT)
