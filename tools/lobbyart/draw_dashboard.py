#!/usr/bin/env python3
"""Draws the pictures of the lobby dashboard into assets/lobby/.

Standard library only: the tile face every tile area shows under its
widget (a lighter band along the top, so a tile is easy to find in a
screenshot), the close button's cross and the fixed banner the banner
tile's carousel shows (a dark red field with a gold stripe). Run it again after
changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

TILE = (38, 52, 82)
TILE_BAND = (64, 88, 136)
CROSS = (235, 235, 235)
CLOSE_BASE = (90, 40, 50)
BANNER = (120, 24, 40)
BANNER_STRIPE = (230, 180, 60)


def tile(x, y):
    return (TILE_BAND if y < 6 else TILE) + (255,)


def close(x, y):
    on_cross = abs(x - y) <= 1 or abs(x + y - 23) <= 1
    inside = 5 <= x <= 18 and 5 <= y <= 18
    return (CROSS if on_cross and inside else CLOSE_BASE) + (255,)


def banner(x, y):
    return (BANNER_STRIPE if 40 <= y < 52 else BANNER) + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "dashboard_tile.png"), 32, 32, tile)
    write_png(os.path.join(OUT, "dashboard_close.png"), 24, 24, close)
    write_png(os.path.join(OUT, "dashboard_banner.png"), 180, 96, banner)
    return 0


if __name__ == "__main__":
    sys.exit(main())
