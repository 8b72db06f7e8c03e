#!/usr/bin/env python3
"""Packs PNG pictures into one atlas page and its TextureAtlas XML description.

    atlaspack.py --out cards --name-prefix cards/ card-back.png rabbit.png ...

writes cards.png (the page) and cards.xml (the description the engine's
assets manager reads). Pictures are placed on shelves, tallest first, with a
padding of transparent pixels between them; a picture's name is the prefix
followed by its file name without the extension. ImageMagick's `identify` and
`convert` do the image work. Bad input (a missing or unreadable picture, two
pictures of one name, a negative padding) ends the run with one line on
standard error and a non-zero exit.
"""

import argparse
import os
import subprocess
import sys
from xml.sax.saxutils import quoteattr


class Refusal(Exception):
    """Bad input, said in one line."""


class OneLineParser(argparse.ArgumentParser):
    def error(self, message):
        raise Refusal(message)


def run_tool(command):
    try:
        return subprocess.run(command, capture_output=True, text=True)
    except OSError as error:
        raise Refusal("cannot run %s: %s (ImageMagick is needed)" % (command[0], error.strerror))


def picture_size(path):
    if not os.path.isfile(path):
        raise Refusal("%s is not a file" % path)
    result = run_tool(["identify", "-format", "%w %h", path + "[0]"])
    fields = result.stdout.split()
    if result.returncode != 0 or len(fields) != 2 or not all(field.isdigit() for field in fields):
        raise Refusal("%s is not a picture" % path)
    return int(fields[0]), int(fields[1])


def picture_names(pictures, prefix):
    names = [prefix + os.path.splitext(os.path.basename(path))[0] for path in pictures]
    seen = set()
    for name in names:
        if name in seen:
            raise Refusal("two pictures are named %s" % name)
        seen.add(name)
    return names


def pack(sizes, max_width, padding):
    """Shelf packing: returns the page size and each picture's top-left corner."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    places = [None] * len(sizes)
    x = y = shelf_height = used_width = 0
    for index in order:
        width, height = sizes[index]
        if width > max_width:
            raise Refusal("picture %d is wider than the page (%d > %d)" % (index, width, max_width))
        if x > 0 and x + width > max_width:
            y += shelf_height + padding
            x = shelf_height = 0
        places[index] = (x, y)
        x += width + padding
        shelf_height = max(shelf_height, height)
        used_width = max(used_width, x - padding)
    return (used_width, y + shelf_height), places


def run():
    parser = OneLineParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="output path without extension")
    parser.add_argument("--name-prefix", default="", help="prefix of every picture name")
    parser.add_argument("--max-width", type=int, default=2048)
    parser.add_argument("--padding", type=int, default=2)
    parser.add_argument("pictures", nargs="+")
    args = parser.parse_args()
    if args.padding < 0:
        raise Refusal("the padding is negative (%d)" % args.padding)
    if args.max_width <= 0:
        raise Refusal("the page width is not positive (%d)" % args.max_width)

    names = picture_names(args.pictures, args.name_prefix)
    sizes = [picture_size(path) for path in args.pictures]
    (page_width, page_height), places = pack(sizes, args.max_width, args.padding)
    page_path = args.out + ".png"
    command = ["convert", "-size", "%dx%d" % (page_width, page_height), "xc:none"]
    for path, (x, y) in zip(args.pictures, places):
        command += [path, "-geometry", "+%d+%d" % (x, y), "-composite"]
    command += ["-define", "png:exclude-chunk=date,time", "PNG32:" + page_path]
    result = run_tool(command)
    if result.returncode != 0:
        raise Refusal("convert cannot write %s" % page_path)

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<TextureAtlas imagePath=%s>" % quoteattr(os.path.basename(page_path))]
    for name, (width, height), (x, y) in zip(names, sizes, places):
        lines.append('  <SubTexture name=%s x="%d" y="%d" width="%d" height="%d"/>'
                     % (quoteattr(name), x, y, width, height))
    lines.append("</TextureAtlas>")
    try:
        with open(args.out + ".xml", "w", encoding="utf-8") as description:
            description.write("\n".join(lines) + "\n")
    except OSError as error:
        raise Refusal("cannot write %s.xml: %s" % (args.out, error.strerror))


def main():
    try:
        run()
    except Refusal as refusal:
        sys.stderr.write("atlaspack: %s\n" % refusal)
        return 2
    except Exception as error:  # Anything else is still one line, never a traceback.
        sys.stderr.write("atlaspack: %s\n" % error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
