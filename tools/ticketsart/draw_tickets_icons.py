#!/usr/bin/env python3
"""Draws the my-tickets view's ticket sign into assets/tickets/.

A gold ticket with notched ends and a dashed tear line, drawn anti-aliased
with cairo at twice the size it is shown in (the view's header shows it at
40 x 24). Run it again after changing the drawing and commit its output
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


if __name__ == "__main__":
    main()
