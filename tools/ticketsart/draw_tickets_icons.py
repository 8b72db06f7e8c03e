#!/usr/bin/env python3
"""Draws the my-tickets view's ticket pictures into assets/tickets/.

The header's sign: a gold ticket with notched ends and a dashed tear line
(shown at 40 x 24). The stack cards' ticket (196 x 104) and the one behind
it when a stack holds several: the same notched shape in the cards' green,
flat where the card's texts sit, with a lighter rim and the tear line near
the stub. Each is drawn anti-aliased with cairo at twice the size it is
shown in. Run it again after changing the drawing and commit its output
beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import colour, write_picture  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "tickets")
GOLD = (255, 193, 7)
DARK = (27, 38, 51)
CARD = (0x1A, 0x5C, 0x3B)
CARD_BACK = (0x12, 0x3F, 0x29)
CARD_WIDTH = 196
CARD_HEIGHT = 104
NOTCH = 10


def card_outline(context, inset):
    """The card's body: a rounded box with a half-round notch in each short side."""
    left, top = inset, inset
    right, bottom = CARD_WIDTH - inset, CARD_HEIGHT - inset
    middle = CARD_HEIGHT / 2
    notch = NOTCH - inset
    context.new_path()
    context.move_to(left + 6, top)
    context.line_to(right - 6, top)
    context.arc(right - 6, top + 6, 6, -math.pi / 2, 0)
    context.line_to(right, middle - notch)
    context.arc_negative(right, middle, notch, -math.pi / 2, math.pi / 2)
    context.line_to(right, bottom - 6)
    context.arc(right - 6, bottom - 6, 6, 0, math.pi / 2)
    context.line_to(left + 6, bottom)
    context.arc(left + 6, bottom - 6, 6, math.pi / 2, math.pi)
    context.line_to(left, middle + notch)
    context.arc_negative(left, middle, notch, math.pi / 2, -math.pi / 2)
    context.line_to(left, top + 6)
    context.arc(left + 6, top + 6, 6, math.pi, 3 * math.pi / 2)
    context.close_path()


def lighter(rgb, amount):
    return tuple(min(255, value + amount) for value in rgb)


def card(body):
    def draw(context):
        # The rim, then the flat body inside it.
        card_outline(context, 0)
        colour(context, lighter(body, 40))
        context.fill()
        card_outline(context, 2)
        colour(context, body)
        context.fill()
        context.set_line_width(2)
        context.set_dash([5, 4])
        context.move_to(CARD_WIDTH - 34, 10)
        context.line_to(CARD_WIDTH - 34, CARD_HEIGHT - 10)
        colour(context, lighter(body, 40))
        context.stroke()
    return draw


def ticket(context):
    # An 80 x 48 box: the body with a half-round notch in each short side.
    context.move_to(4, 4)
    context.line_to(76, 4)
    context.line_to(76, 16)
    context.arc_negative(76, 24, 8, -math.pi / 2, math.pi / 2)
    context.line_to(76, 44)
    context.line_to(4, 44)
    context.line_to(4, 32)
    context.arc_negative(4, 24, 8, math.pi / 2, -math.pi / 2)
    context.close_path()
    colour(context, GOLD)
    context.fill()
    context.set_line_width(3)
    context.set_dash([4, 4])
    context.move_to(56, 8)
    context.line_to(56, 40)
    colour(context, DARK)
    context.stroke()


def main():
    os.makedirs(OUT, exist_ok=True)
    write_picture(os.path.join(OUT, "ticket_icon.png"), 80, 48, ticket)
    write_picture(os.path.join(OUT, "ticket_card.png"), CARD_WIDTH, CARD_HEIGHT, card(CARD))
    write_picture(os.path.join(OUT, "ticket_card_back.png"), CARD_WIDTH, CARD_HEIGHT, card(CARD_BACK))


if __name__ == "__main__":
    main()
