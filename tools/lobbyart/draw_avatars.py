#!/usr/bin/env python3
"""Draws the avatar pictures the identity views offer into assets/lobby/avatars/.

Standard library only: for each avatar id a 96 x 96 RGBA picture of a head and
shoulders in a light shade over a disc of the id's own hue, written as
"<id>.png" (the name the poker texture services ask the avatar base address
for). Ids 1 to 16 (the identities' choice), 500 (a player without a chosen
avatar), 501 (the registration default) to 506 (the double's table
players), and the fast cash table's level
avatars 5000 to 5004 and its sensei's 5009, and lumora flips's villains
5200 to 5209 (a dark disc, the figure masked), so that every avatar the
operator double names has its picture. Run it again after changing a
drawing and commit its output beside it.
"""
import colorsys
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby", "avatars")
SIZE = 96
IDS = list(range(1, 17)) + list(range(500, 507)) + list(range(5000, 5005)) + [5009]
VILLAINS = list(range(5200, 5210))


def colours(avatar_id):
    """The disc's colour and the figure's lighter shade of the id's hue."""
    hue = ((avatar_id * 0.381966) % 1.0) if avatar_id != 501 else 0.58
    disc = colorsys.hsv_to_rgb(hue, 0.65, 0.80)
    figure = colorsys.hsv_to_rgb(hue, 0.25, 1.0)
    return (tuple(int(c * 255) for c in disc), tuple(int(c * 255) for c in figure))


def draw(avatar_id):
    disc, figure = colours(avatar_id)
    villain = avatar_id in VILLAINS
    if villain:
        # Darker as the villain rises: 5209 is the king of flips.
        shade = 1.0 - 0.06 * (avatar_id - 5200)
        disc = tuple(int(c * 0.35 * shade) for c in disc)
    centre = (SIZE - 1) / 2.0

    def pixel(x, y):
        dx, dy = x - centre, y - centre
        if dx * dx + dy * dy > (SIZE / 2.0) ** 2:
            return (0, 0, 0, 0)
        head = (dx / 17.0) ** 2 + ((y - 36) / 19.0) ** 2 <= 1.0
        shoulders = y >= 60 and (dx / 34.0) ** 2 + ((y - 92) / 32.0) ** 2 <= 1.0
        if villain and head and 30 <= y <= 38:
            return (20, 20, 24, 255)
        return (*figure, 255) if head or shoulders else (*disc, 255)

    write_png(os.path.join(OUT, "%d.png" % avatar_id), SIZE, SIZE, pixel)


def main():
    os.makedirs(OUT, exist_ok=True)
    for avatar_id in IDS + VILLAINS:
        draw(avatar_id)


if __name__ == "__main__":
    main()
