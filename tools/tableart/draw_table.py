#!/usr/bin/env python3
"""Draws the pictures of the base table definition into assets/table/.

Standard library only: the felt of the table (a green oval inside a brown
rail on a clear ground, 256 x 144, stretched to the game stage) and the seat
plate (a dark rounded plate with a light rim, 64 x 32). Run it again after
changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
FELT = (24, 110, 56, 255)
RAIL = (110, 62, 30, 255)
PLATE = (28, 32, 40, 255)
RIM = (200, 200, 210, 255)


def felt_pixel(x, y, width=256, height=144):
    # Distance from the centre in units of the oval's half axes.
    u = (x + 0.5 - width / 2) / (width / 2 - 2)
    v = (y + 0.5 - height / 2) / (height / 2 - 2)
    d = u * u + v * v
    if d > 1.0:
        return CLEAR
    if d > 0.78:
        return RAIL
    return FELT


def plate_pixel(x, y, width=64, height=32, radius=10):
    cx = min(max(x, radius), width - 1 - radius)
    cy = min(max(y, radius), height - 1 - radius)
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if d2 > radius ** 2:
        return CLEAR
    if d2 > (radius - 2) ** 2 or x < 2 or y < 2 or x > width - 3 or y > height - 3:
        return RIM
    return PLATE


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "table_felt.png"), 256, 144, felt_pixel)
    write_png(os.path.join(OUT, "table_seat.png"), 64, 32, plate_pixel)


if __name__ == "__main__":
    main()
