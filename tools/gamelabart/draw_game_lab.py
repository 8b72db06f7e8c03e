#!/usr/bin/env python3
"""Draws the pictures of the game lab's section pages and tiles into
assets/gamelab/, and the frames of the tiles' hover animation into a folder
given as the argument (draw_game_lab.sh packs them with kpafpack).

Standard library only: the page frame's background (a violet gradient, so
that its fades read in pixels), the bookmark's face, the lock overlay (a dark
veil with a padlock), the info mark, the hands bar's track and fill, its
marker, the tile's face, the tile's locked cover, the achievements icon (a
gold star), the locked icon (a grey padlock), the charts' white ring (the
sectors take their colours from the page), the played mark, the biggest
stack's chip column (in colour, so that its black-and-white state shows),
the fast format's black belt, sensei medal and replay button, and six hover
frames of the star turning. Run draw_game_lab.sh again after changing a drawing and commit
its output.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "gamelab")

PAGE_TOP = (92, 52, 150)
PAGE_BOTTOM = (40, 22, 76)
BOOKMARK = (96, 60, 156)
BAR_TRACK = (40, 40, 48)
BAR_FILL = (60, 200, 90)
MARKER = (255, 210, 40)
TILE = (30, 70, 130)
GOLD = (255, 200, 30)
GREY = (150, 150, 160)
CHECK = (80, 220, 120)
CHIPS = [(220, 40, 50), (40, 90, 220), (30, 160, 70)]


def solid(colour, alpha=255):
    return lambda x, y: colour + (alpha,)


def gradient(height, top, bottom):
    def pixel(x, y):
        t = y / float(height - 1)
        return tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)) + (255,)
    return pixel


def star_inside(size, turn):
    centre = size / 2.0
    outer, inner = size * 0.46, size * 0.2

    def inside(px, py):
        angle = math.atan2(py - centre, px - centre) - turn
        distance = math.hypot(px - centre, py - centre)
        # The star's edge at this angle, between its outer and inner points.
        sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
        edge = inner + (outer - inner) * abs(1 - 2 * sector)
        return distance <= edge
    return inside


def star(size, turn, colour):
    inside = star_inside(size, turn)
    return lambda x, y: colour + (255,) if inside(x, y) else (0, 0, 0, 0)


def padlock(size, colour, veil=None):
    def pixel(x, y):
        body = size * 0.25 <= x <= size * 0.75 and size * 0.45 <= y <= size * 0.85
        ring = abs(math.hypot(x - size / 2.0, y - size * 0.45) - size * 0.17) <= size * 0.05 and y <= size * 0.45
        if body or ring:
            return colour + (255,)
        return veil if veil is not None else (0, 0, 0, 0)
    return pixel


def info_mark(size):
    centre = size / 2.0

    def pixel(x, y):
        inside = math.hypot(x - centre, y - centre) <= centre - 0.5
        if not inside:
            return (0, 0, 0, 0)
        dot = math.hypot(x - centre, y - size * 0.28) <= size * 0.08
        stem = abs(x - centre) <= size * 0.07 and size * 0.42 <= y <= size * 0.78
        return (255, 255, 255, 255) if dot or stem else (40, 120, 220, 255)
    return pixel


def marker(size):
    def pixel(x, y):
        return MARKER + (255,) if abs(x - size / 2.0) <= (size - y) / 2.0 else (0, 0, 0, 0)
    return pixel


def ring(size, outer, inner):
    centre = size / 2.0

    def pixel(x, y):
        distance = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
        return (255, 255, 255, 255) if inner * size <= distance <= outer * size else (0, 0, 0, 0)
    return pixel


def check_mark(size):
    def pixel(x, y):
        u, v = x / float(size), y / float(size)
        short = abs(v - (0.55 + (u - 0.2))) <= 0.12 and 0.15 <= u <= 0.45
        long = abs(v - (0.8 - (u - 0.4) * 1.1)) <= 0.12 and 0.4 <= u <= 0.9
        return CHECK + (255,) if short or long else (0, 0, 0, 0)
    return pixel


def chip_stack(width, height, chips):
    chip = height / float(chips)

    def pixel(x, y):
        u = (x + 0.5) / width
        inside = abs(u - 0.5) <= 0.45
        if not inside:
            return (0, 0, 0, 0)
        band = int(y // chip)
        rim = (y % chip) < 2
        if rim:
            return (250, 250, 250, 255)
        return CHIPS[band % len(CHIPS)] + (255,)
    return pixel


def belt(size):
    def pixel(x, y):
        v = y / float(size)
        if 0.38 <= v <= 0.62:
            return (20, 20, 24, 255)
        knot = abs(x - size / 2.0) <= size * 0.12 and 0.3 <= v <= 0.85
        return (40, 40, 46, 255) if knot else (0, 0, 0, 0)
    return pixel


def medal(size):
    centre = size / 2.0

    def pixel(x, y):
        d = math.hypot(x + 0.5 - centre, y + 0.5 - size * 0.6)
        if d <= size * 0.34:
            return GOLD + (255,) if d <= size * 0.26 else (200, 140, 20, 255)
        ribbon = y < size * 0.35 and abs(x - centre) <= size * 0.16
        return (40, 90, 220, 255) if ribbon else (0, 0, 0, 0)
    return pixel


def replay_button(size):
    centre = size / 2.0

    def pixel(x, y):
        if math.hypot(x + 0.5 - centre, y + 0.5 - centre) > centre - 0.5:
            return (0, 0, 0, 0)
        u, v = (x + 0.5) / size, (y + 0.5) / size
        play = 0.38 <= u <= 0.72 and abs(v - 0.5) <= (0.72 - u) * 0.75
        return (255, 255, 255, 255) if play else (40, 120, 220, 255)
    return pixel


def main():
    frames = sys.argv[1] if len(sys.argv) > 1 else None
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "page_background.png"), 8, 64, gradient(64, PAGE_TOP, PAGE_BOTTOM))
    write_png(os.path.join(OUT, "bookmark.png"), 8, 8, solid(BOOKMARK))
    write_png(os.path.join(OUT, "lock_overlay.png"), 64, 64, padlock(64, GREY, (10, 10, 16, 200)))
    write_png(os.path.join(OUT, "info.png"), 32, 32, info_mark(32))
    write_png(os.path.join(OUT, "bar_track.png"), 8, 8, solid(BAR_TRACK))
    write_png(os.path.join(OUT, "bar_fill.png"), 8, 8, solid(BAR_FILL))
    write_png(os.path.join(OUT, "marker.png"), 16, 16, marker(16))
    write_png(os.path.join(OUT, "tile.png"), 8, 8, solid(TILE))
    write_png(os.path.join(OUT, "tile_cover.png"), 8, 8, solid((0, 0, 0), 160))
    write_png(os.path.join(OUT, "icon_achievements.png"), 64, 64, star(64, -math.pi / 2, GOLD))
    write_png(os.path.join(OUT, "icon_locked.png"), 64, 64, padlock(64, GREY))
    write_png(os.path.join(OUT, "ring.png"), 128, 128, ring(128, 0.48, 0.32))
    write_png(os.path.join(OUT, "check.png"), 24, 24, check_mark(24))
    write_png(os.path.join(OUT, "stack.png"), 32, 48, chip_stack(32, 48, 6))
    write_png(os.path.join(OUT, "belt.png"), 48, 48, belt(48))
    write_png(os.path.join(OUT, "sensei.png"), 48, 48, medal(48))
    write_png(os.path.join(OUT, "replay.png"), 24, 24, replay_button(24))
    if frames:
        os.makedirs(frames, exist_ok=True)
        for i in range(6):
            write_png(os.path.join(frames, "hover%d.png" % i), 64, 64,
                      star(64, -math.pi / 2 + i * (2 * math.pi / 30), (255, 140 + 20 * i, 30)))


if __name__ == "__main__":
    main()
