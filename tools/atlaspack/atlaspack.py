#!/usr/bin/env python3
"""Packs PNG pictures into one atlas page and its TextureAtlas XML description.

    atlaspack.py --out cards --name-prefix cards/ card-back.png rabbit.png ...

writes cards.png (the page) and cards.xml (the description the engine's
assets manager reads). Pictures are placed on shelves, tallest first, with a
padding of transparent pixels between them; a picture's name is the prefix
followed by its file name without the extension. ImageMagick's `identify` and
`convert` do the image work.
"""

import argparse
import os
import subprocess
import sys
from xml.sax.saxutils import quoteattr


def picture_size(path):
    output = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                            capture_output=True, text=True).stdout.split()
    return int(output[0]), int(output[1])


def pack(sizes, max_width, padding):
    """Shelf packing: returns the page size and each picture's top-left corner."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    places = [None] * len(sizes)
    x = y = shelf_height = used_width = 0
    for index in order:
        width, height = sizes[index]
        if width > max_width:
            sys.exit("picture %d is wider than the page (%d > %d)" % (index, width, max_width))
        if x > 0 and x + width > max_width:
            y += shelf_height + padding
            x = shelf_height = 0
        places[index] = (x, y)
        x += width + padding
        shelf_height = max(shelf_height, height)
        used_width = max(used_width, x - padding)
    return (used_width, y + shelf_height), places


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="output path without extension")
    parser.add_argument("--name-prefix", default="", help="prefix of every picture name")
    parser.add_argument("--max-width", type=int, default=2048)
    parser.add_argument("--padding", type=int, default=2)
    parser.add_argument("pictures", nargs="+")
    args = parser.parse_args()

    sizes = [picture_size(path) for path in args.pictures]
    (page_width, page_height), places = pack(sizes, args.max_width, args.padding)
    page_path = args.out + ".png"
    command = ["convert", "-size", "%dx%d" % (page_width, page_height), "xc:none"]
    for path, (x, y) in zip(args.pictures, places):
        command += [path, "-geometry", "+%d+%d" % (x, y), "-composite"]
    command += ["-define", "png:exclude-chunk=date,time", "PNG32:" + page_path]
    subprocess.run(command, check=True)

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<TextureAtlas imagePath=%s>" % quoteattr(os.path.basename(page_path))]
    for path, (width, height), (x, y) in zip(args.pictures, sizes, places):
        name = args.name_prefix + os.path.splitext(os.path.basename(path))[0]
        lines.append('  <SubTexture name=%s x="%d" y="%d" width="%d" height="%d"/>'
                     % (quoteattr(name), x, y, width, height))
    lines.append("</TextureAtlas>")
    with open(args.out + ".xml", "w", encoding="utf-8") as description:
        description.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
