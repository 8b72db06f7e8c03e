#!/usr/bin/env python3
"""Draws the settings popup's tab icons into assets/settings/.

Each icon is a white sign on a clear ground, drawn anti-aliased with cairo
at twice the size it is shown in; the tab strip tints it (normal or
selected). The media page's sign is a speaker with two sound waves. Run it
again after changing a drawing and commit its output beside it.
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


def main():
    os.makedirs(OUT, exist_ok=True)
    write_picture(os.path.join(OUT, "settings_tab_media.png"), 56, 56, speaker)


if __name__ == "__main__":
    main()
