#!/usr/bin/env python3
"""Draws the card decks and the poker controls' pictures of the default asset set.

    draw_cards.py [--out assets/media/decks] [--controls-out assets/media]

For every deck ("normal" and its French variant "normal-fr", and the
four-colour family "fourcolour" and "fourcolour-fr", whose diamonds are blue
and clubs green) it draws the 52 faces, the backs, the backs' thumbnails,
the default back and the rabbit-hunt overlay with ImageMagick (vector shapes, the DejaVu fonts' glyphs for ranks
and suits) and packs them with atlaspack into <deck>.png / <deck>.xml,
pictures named "<deck>/card-<code>", "<deck>/card-back-<back>",
"<deck>/card-back-<back>-thumb", "<deck>/card-back" and "<deck>/rabbit".
Each back is also written alone as <deck>-back-<back>.png, the picture the
texture services show as "<deck>/card-back", and each deck's thumbnail, an
ace of spades over a king of diamonds, as <deck>-thumb.png, which the
settings' deck grid shows as "pokerDeckThumb-<deck>". Beside the decks it packs the
17 chips "chip/chip_<value>" into chips.png / chips.xml and the controls'
pictures "controls/digit_stick" (10 x 50), "controls/card_highlight" and
"controls/ring" into controls.png / controls.xml. Other scripts import
draw_face and draw_back to draw the same cards at other sizes.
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
# The four-colour decks' suit colours; the others draw hearts and diamonds red, the rest black.
FOUR_COLOURS = {"s": "#111111", "h": "#c62828", "d": "#1565c0", "c": "#2e7d32"}
RANK_TEXTS = {"t": "10", "j": "J", "q": "Q", "k": "K", "a": "A"}
# The French deck names the court cards valet, dame, roi.
FRENCH_RANK_TEXTS = {"t": "10", "j": "V", "q": "D", "k": "R", "a": "A"}
BACKS = {"red": ("#b71c1c", "#ef9a9a"), "blue": ("#0d47a1", "#90caf9")}
DEFAULT_BACK = "red"
FONT = "DejaVu-Sans-Bold"
CARD_SIZE = (40, 56)
THUMB_SIZE = (20, 28)
DECK_THUMB_SIZE = (56, 64)
# The chip denominations, largest first, with each chip's face and stripe colours.
CHIPS = [
    (100000000, "#6a1b9a", "#f3e5f5"), (25000000, "#ad1457", "#fce4ec"), (10000000, "#4e342e", "#d7ccc8"),
    (2500000, "#00695c", "#e0f2f1"), (1000000, "#f9a825", "#212121"), (500000, "#283593", "#ffeb3b"),
    (100000, "#c62828", "#ffeb3b"), (50000, "#ef6c00", "#ffffff"), (10000, "#1565c0", "#ffffff"),
    (2500, "#558b2f", "#ffffff"), (1000, "#fdd835", "#1b5e20"), (500, "#7b1fa2", "#ffffff"),
    (100, "#212121", "#ffffff"), (25, "#2e7d32", "#ffffff"), (10, "#0277bd", "#ffffff"),
    (5, "#d32f2f", "#ffffff"), (1, "#eeeeee", "#1565c0"),
]
CHIP_SIZE = (30, 14)
STICK_SIZE = (10, 50)


def rank_text(rank, french):
    table = FRENCH_RANK_TEXTS if french else RANK_TEXTS
    return table.get(rank, rank)


def suit_colour(suit, four_colours=False):
    if four_colours:
        return FOUR_COLOURS[suit]
    return "#c62828" if suit in RED_SUITS else "#111111"


def draw_face(code, french, path, width, height, four_colours=False):
    """One face: white rounded card, rank and small suit in the corner, a large suit in the middle."""
    rank, suit = code[0], code[1]
    colour = suit_colour(suit, four_colours)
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


def draw_rabbit(path, width, height):
    """The rabbit-hunt overlay: a translucent blue veil with a round "R" badge in the lower corner."""
    radius = max(2, width // 10)
    badge = max(5, width // 5)
    cx, cy = width - badge - 2, height - badge - 2
    subprocess.run([
        "convert", "-size", "%dx%d" % (width, height), "xc:none",
        "-fill", "#1565c060", "-draw", "roundrectangle 0,0 %d,%d %d,%d" % (width - 1, height - 1, radius, radius),
        "-fill", "#0d47a1", "-stroke", "white", "-strokewidth", "1",
        "-draw", "circle %d,%d %d,%d" % (cx, cy, cx + badge, cy),
        "-stroke", "none", "-fill", "white", "-font", FONT, "-pointsize", str(badge * 3 // 2),
        "-gravity", "SouthEast", "-annotate", "+%d+%d" % (badge - badge // 2, badge - badge * 2 // 3), "R",
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def draw_chip(colour, stripe, path, width, height):
    """One chip seen from the side: a coloured ellipse with a darker rim and light edge stripes."""
    rx, ry = width / 2 - 0.5, height / 2 - 0.5
    stripes = []
    for x in range(3, width - 2, 6):
        stripes += ["-draw", "line %d,%d %d,%d" % (x, height // 2 - 1, x, height - 3)]
    subprocess.run([
        "convert", "-size", "%dx%d" % (width, height), "xc:none",
        "-fill", "#00000080", "-draw", "ellipse %g,%g %g,%g 0,360" % (rx, ry + 1, rx, ry - 1),
        "-fill", colour, "-stroke", "#00000090", "-strokewidth", "1",
        "-draw", "ellipse %g,%g %g,%g 0,360" % (rx, ry - 1, rx - 0.5, ry - 1.5),
        "-stroke", stripe, "-strokewidth", "2", *stripes,
        "-stroke", stripe, "-strokewidth", "1", "-fill", "none",
        "-draw", "ellipse %g,%g %g,%g 0,360" % (rx, ry - 2, rx * 0.6, ry * 0.45),
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def draw_stick(path, width, height):
    """The digit cell's stick: a white upright with pointed ends."""
    half = width // 2
    points = "%d,0 %d,%d %d,%d %d,%d %d,%d 0,%d 0,%d" % (
        half, width - 1, half, width - 1, height - half - 1, half, height - 1, 0, height - half - 1,
        height - half - 1, half)
    subprocess.run([
        "convert", "-size", "%dx%d" % (width, height), "xc:none", "-fill", "white",
        "-draw", "polygon " + points,
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def draw_highlight(path, width, height):
    """The raised card's outline: a golden rounded frame with a soft inner glow."""
    radius = max(3, width // 8)
    subprocess.run([
        "convert", "-size", "%dx%d" % (width, height), "xc:none",
        "-fill", "none", "-stroke", "#ffd54f80", "-strokewidth", "6",
        "-draw", "roundrectangle 3,3 %d,%d %d,%d" % (width - 4, height - 4, radius, radius),
        "-stroke", "#ffca28", "-strokewidth", "2",
        "-draw", "roundrectangle 2,2 %d,%d %d,%d" % (width - 3, height - 3, radius, radius),
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def draw_ring(path, size):
    """The circular bars' ring: a white band, so that the bars' colours tint it."""
    c = size / 2 - 0.5
    subprocess.run([
        "convert", "-size", "%dx%d" % (size, size), "xc:none", "-fill", "none", "-stroke", "white",
        "-strokewidth", str(size // 6), "-draw", "circle %g,%g %g,%g" % (c, c, c, size / 12),
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def pack(out, prefix, pictures):
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "..", "atlaspack", "atlaspack.py"),
                    "--out", out, "--name-prefix", prefix, *pictures], check=True)


def make_controls(out, work):
    chips = []
    for value, colour, stripe in CHIPS:
        path = os.path.join(work, "chip_%d.png" % value)
        draw_chip(colour, stripe, path, *CHIP_SIZE)
        chips.append(path)
    pack(os.path.join(out, "chips"), "chip/", chips)
    stick = os.path.join(work, "digit_stick.png")
    draw_stick(stick, *STICK_SIZE)
    highlight = os.path.join(work, "card_highlight.png")
    draw_highlight(highlight, CARD_SIZE[0] * 6 // 5, CARD_SIZE[1] * 6 // 5)
    ring = os.path.join(work, "ring.png")
    draw_ring(ring, 64)
    pack(os.path.join(out, "controls"), "controls/", [stick, highlight, ring])


def draw_deck_thumb(french, four_colours, path, work):
    """A deck's thumbnail: its king of diamonds tilted behind its ace of spades."""
    width, height = DECK_THUMB_SIZE
    card = (width * 5 // 8, height * 7 // 8)
    king = os.path.join(work, "thumb-kd.png")
    ace = os.path.join(work, "thumb-as.png")
    draw_face("kd", french, king, *card, four_colours=four_colours)
    draw_face("as", french, ace, *card, four_colours=four_colours)
    subprocess.run([
        "convert", "-size", "%dx%d" % (width, height), "xc:none",
        "(", king, "-background", "none", "-rotate", "-12", ")", "-geometry", "+0+0", "-composite",
        ace, "-geometry", "+%d+%d" % (width - card[0], height - card[1]), "-composite",
        "-define", "png:exclude-chunk=date,time", "PNG32:" + path,
    ], check=True)


def make_deck(deck, french, four_colours, out, work):
    pictures = []
    for suit in SUITS:
        for rank in RANKS:
            path = os.path.join(work, "card-%s%s.png" % (rank, suit))
            draw_face(rank + suit, french, path, *CARD_SIZE, four_colours=four_colours)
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
    # The default back and the rabbit on the faces' page, so that a 3D card
    # draws its whole box from one texture.
    default_back = os.path.join(work, "card-back.png")
    draw_back(DEFAULT_BACK, default_back, *CARD_SIZE)
    rabbit = os.path.join(work, "rabbit.png")
    draw_rabbit(rabbit, *CARD_SIZE)
    pack(os.path.join(out, deck), deck + "/", pictures + [default_back, rabbit])
    draw_deck_thumb(french, four_colours, os.path.join(out, "%s-thumb.png" % deck), work)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "media", "decks"))
    parser.add_argument("--controls-out", default=os.path.join(here, "..", "..", "assets", "media"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.controls_out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        make_controls(args.controls_out, work)
    decks = (("normal", False, False), ("normal-fr", True, False), ("fourcolour", False, True),
             ("fourcolour-fr", True, True))
    for deck, french, four_colours in decks:
        with tempfile.TemporaryDirectory() as work:
            make_deck(deck, french, four_colours, args.out, work)


if __name__ == "__main__":
    main()
