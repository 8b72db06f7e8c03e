"""The anti-aliased pictures of the asset set's scripts, drawn with cairo
(Debian's python3-cairo).

A picture is drawn in the units of the box it is laid out in and written at
twice that size, so that its edges stay smooth wherever the window shows it
at up to that box's size.
"""
import math

import cairo

# Pixels of the written picture per unit of its box.
SCALE = 2


def write_picture(path, width, height, draw):
    """draw(context) paints a width x height box; written at SCALE times it."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * SCALE, height * SCALE)
    context = cairo.Context(surface)
    context.set_antialias(cairo.ANTIALIAS_BEST)
    context.scale(SCALE, SCALE)
    draw(context)
    surface.flush()
    surface.write_to_png(path)


def colour(context, rgb, alpha=255):
    context.set_source_rgba(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, alpha / 255.0)


def rounded_rectangle(context, left, top, width, height, radius):
    context.new_sub_path()
    context.arc(left + width - radius, top + radius, radius, -math.pi / 2, 0)
    context.arc(left + width - radius, top + height - radius, radius, 0, math.pi / 2)
    context.arc(left + radius, top + height - radius, radius, math.pi / 2, math.pi)
    context.arc(left + radius, top + radius, radius, math.pi, 3 * math.pi / 2)
    context.close_path()


def disc(context, cx, cy, radius):
    context.new_sub_path()
    context.arc(cx, cy, radius, 0, 2 * math.pi)
    context.close_path()


def diamond(context, cx, cy, half_width, half_height):
    context.move_to(cx, cy - half_height)
    context.line_to(cx + half_width, cy)
    context.line_to(cx, cy + half_height)
    context.line_to(cx - half_width, cy)
    context.close_path()
