#!/usr/bin/env python3
"""Draws the pictures of the base table definition into assets/table/.

The felt of the table (a green oval inside a brown rail on a clear ground,
stretched to 80% of the game stage's width and 70% of its height) and the
seat plate (a dark rounded plate with a light rim, shown in a box of 300 x
144 on the stage) are drawn anti-aliased with cairo at twice the size they
take in a table window of 1024 x 640. Run it again after changing a drawing
and commit its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from cairo_picture import colour, rounded_rectangle, write_picture  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
FELT = (24, 110, 56)
RAIL = (110, 62, 30)
PLATE = (28, 32, 40)
RIM = (200, 200, 210)
# The felt's box in a 1024 x 640 window (its stage at half the designed 2048).
FELT_WIDTH, FELT_HEIGHT = 819, 403
# The rail's inner edge, as a share of the oval's half axes.
RAIL_INNER = math.sqrt(0.78)


def oval(context, scale):
    context.save()
    context.translate(FELT_WIDTH / 2.0, FELT_HEIGHT / 2.0)
    context.scale((FELT_WIDTH / 2.0 - 6) * scale, (FELT_HEIGHT / 2.0 - 6) * scale)
    context.arc(0, 0, 1, 0, 2 * math.pi)
    context.restore()


def felt(context):
    oval(context, 1.0)
    colour(context, RAIL)
    context.fill()
    oval(context, RAIL_INNER)
    colour(context, FELT)
    context.fill()


def plate(context, width=150, height=72, radius=23, rim=4.5):
    rounded_rectangle(context, 0, 0, width, height, radius)
    colour(context, RIM)
    context.fill()
    rounded_rectangle(context, rim, rim, width - 2 * rim, height - 2 * rim, radius - rim)
    colour(context, PLATE)
    context.fill()


def main():
    os.makedirs(OUT, exist_ok=True)
    write_picture(os.path.join(OUT, "table_felt.png"), FELT_WIDTH, FELT_HEIGHT, felt)
    write_picture(os.path.join(OUT, "table_seat.png"), 150, 72, plate)


if __name__ == "__main__":
    main()
