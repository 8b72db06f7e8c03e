#!/usr/bin/env python3
"""Draws the pictures of the promotion-package overlay into assets/lobby/.

Standard library only: the overlay's background and header band, and two
promotion banners per orientation (a diagonal stripe over a base colour, so
that a scaled or glowing banner is easy to tell apart from a flat one). The
bars, markers and scale ticks are white squares the overlay tints. Run it
again after changing a drawing and commit its output beside it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "lobby")

BACKGROUND = (24, 32, 48)
HEADER = (60, 40, 110)
WHITE = (255, 255, 255)
BANNERS = {
    "promo_package_banner_bounty": ((30, 110, 200), (120, 190, 255)),
    "promo_package_banner_freeroll": ((200, 110, 20), (255, 200, 90)),
}


def banner(base, stripe, width, height):
    def pixel(x, y):
        # A stripe from the bottom left to the top right, a sixth of the width.
        on_stripe = abs((x * height / width) - (height - y)) < height / 6
        return (stripe if on_stripe else base) + (255,)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "promo_package_background.png"), 8, 8, lambda x, y: BACKGROUND + (255,))
    write_png(os.path.join(OUT, "promo_package_header.png"), 8, 8, lambda x, y: HEADER + (255,))
    write_png(os.path.join(OUT, "promo_package_white.png"), 8, 8, lambda x, y: WHITE + (255,))
    for name, (base, stripe) in BANNERS.items():
        write_png(os.path.join(OUT, name + "_landscape.png"), 200, 110, banner(base, stripe, 200, 110))
        write_png(os.path.join(OUT, name + "_portrait.png"), 110, 200, banner(base, stripe, 110, 200))
    return 0


if __name__ == "__main__":
    sys.exit(main())
