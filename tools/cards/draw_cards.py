#!/usr/bin/env python3
"""Draws the card decks of the default asset set and packs each into an atlas.

    draw_cards.py [--out assets/media/decks]

For every deck ("normal" and its French variant "normal-fr") it draws the 52
faces, the backs and the backs' thumbnails with ImageMagick (vector shapes,
the DejaVu fonts' glyphs for ranks and suits) and packs them with atlaspack
into <deck>.png / <deck>.xml, pictures named "<deck>/card-<code>",
"<deck>/card-back-<back>" and "<deck>/card-back-<back>-thumb". Each back is
also written alone as <deck>-back-<back>.png, the picture the texture
services show as "<deck>/card-back". Other scripts import draw_face and
draw_back to draw the same cards at other sizes.
"""

import argparse
import os
import subprocess
import sys
import tempfile

RANKS = "23456789tjqka"
SUITS = "shdc"
SUIT_GLYPHS = {"s": "\u2660", "h": "\u2665", "d": "\u2666", "c": "\u2663"}
RED_SUITS = "hd"
RANK_TEXTS = {"t": "10", "j": "J", "q": "Q", "k": "K", "a": "A"}
# The French deck names the court cards valet, dame, roi.
FRENCH_RANK_TEXTS = {"t": "10", "j": "V", "q": "D", "k": "R", "a": "A"}
BACKS = {"red": ("#b71c1c", "#ef9a9a"), "blue": ("#0d47a1", "#90caf9")}
DEFAULT_BACK = "red"
FONT = "DejaVu-Sans-Bold"
CARD_SIZE = (40, 56)
THUMB_SIZE = (20, 28)


def rank_text(rank, french):
    table = FRENCH_RANK_TEXTS if french else RANK_TEXTS
    return table.get(rank, rank)


def draw_face(code, french, path, width, height):
    """One face: white rounded card, rank and small suit in the corner, a large suit in the middle."""
    rank, suit = code[0], code[1]
    colour = "#c62828" if suit in RED_SUITS else "#111111"
    glyph = SUIT_GLYPHS[suit]
    radius = max(2, width // 10)
    corner = max(8, height * 2 // 7)
    subprocess.run([
        "convert", "-size", "%dx%d" % (width, height), "xc:none",
        "-fill", "white", "-stroke", "#444444", "-strokewidth", "1",
        "-draw", "roundrectangle 0,0 %d,%d %d,%d" % (width - 1, height - 1, radius, radius),
        "-stroke", "none", "-fill", colour, "-font", FONT,
        "-pointsize", str(corner * 3 // 4), "-gravity", "NorthWest",
        "-annotate", "+3+1", rank_text(rank, french),
        "-pointsize", str(corner * 2 // 3), "-annotate", "+3+%d" % (corner * 3 // 4 + 1), glyph,
        "-pointsize", str(height // 2), "-gravity", "Center", "-annotate", "+%d+%d" % (width // 8, height // 10), glyph,
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def draw_back(back, path, width, height):
    """One back: a rounded card in the back's colour with a lighter diamond lattice and border."""
    dark, light = BACKS[back]
    radius = max(2, width // 10)
    step = max(4, width // 5)
    lines = []
    for offset in range(-height, width + height, step):
        lines += ["-draw", "line %d,0 %d,%d" % (offset, offset + height, height)]
        lines += ["-draw", "line %d,0 %d,%d" % (offset, offset - height, height)]
    subprocess.run([
        "convert", "-size", "%dx%d" % (width, height), "xc:none",
        "(", "-size", "%dx%d" % (width, height), "xc:" + dark, "-stroke", light, "-strokewidth", "1",
        *lines, ")",
        "(", "-size", "%dx%d" % (width, height), "xc:black", "-fill", "white",
        "-draw", "roundrectangle 0,0 %d,%d %d,%d" % (width - 1, height - 1, radius, radius), ")",
        "-delete", "0", "-alpha", "off", "-compose", "CopyOpacity", "-composite",
        "-fill", "none", "-stroke", "white", "-strokewidth", "2",
        "-draw", "roundrectangle 2,2 %d,%d %d,%d" % (width - 3, height - 3, radius, radius),
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def make_deck(deck, french, out, work):
    pictures = []
    for suit in SUITS:
        for rank in RANKS:
            path = os.path.join(work, "card-%s%s.png" % (rank, suit))
            draw_face(rank + suit, french, path, *CARD_SIZE)
            pictures.append(path)
    for back in BACKS:
        path = os.path.join(work, "card-back-%s.png" % back)
        draw_back(back, path, *CARD_SIZE)
        pictures.append(path)
        thumb = os.path.join(work, "card-back-%s-thumb.png" % back)
        draw_back(back, thumb, *THUMB_SIZE)
        pictures.append(thumb)
        subprocess.run(["convert", path, "-define", "png:exclude-chunk=date,time",
                        "PNG32:" + os.path.join(out, "%s-back-%s.png" % (deck, back))], check=True)
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "..", "atlaspack", "atlaspack.py"),
                    "--out", os.path.join(out, deck), "--name-prefix", deck + "/", *pictures], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "media", "decks"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for deck, french in (("normal", False), ("normal-fr", True)):
        with tempfile.TemporaryDirectory() as work:
            make_deck(deck, french, args.out, work)


if __name__ == "__main__":
    main()
