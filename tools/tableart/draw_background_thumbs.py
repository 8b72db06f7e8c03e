#!/usr/bin/env python3
"""Draws the thumbnails of the table backgrounds for the settings popup.

Each background of the asset set (its landscape parts "N-0", "N-1" and
"N-2" in assets/media/backgrounds/) is joined and scaled with ImageMagick's
convert into a 128 x 72 JPEG "bkgThumb-N.jpg" in
assets/common/backgrounds/, the file the backgrounds page shows for id N.
Run it again after drawing the backgrounds and commit its output beside it.
"""
import os
import re
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "assets", "media", "backgrounds")
OUT = os.path.join(HERE, "..", "..", "assets", "common", "backgrounds")
WIDTH, HEIGHT = 128, 72


def background_ids():
    """The ids that have all three landscape parts, in number order."""
    names = set(os.listdir(SOURCE))
    ids = {int(m.group(1)) for m in (re.fullmatch(r"(\d+)-0\.png", n) for n in names) if m}
    return sorted(i for i in ids if all("%d-%d.png" % (i, p) in names for p in range(3)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for background in background_ids():
        parts = [os.path.join(SOURCE, "%d-%d.png" % (background, p)) for p in range(3)]
        # No dates or profiles, so that a second run gives the same bytes.
        subprocess.run(["convert", *parts, "+append", "-resize", "%dx%d!" % (WIDTH, HEIGHT),
                        "-background", "black", "-alpha", "remove", "-strip", "-quality", "90",
                        "-sampling-factor", "4:4:4", os.path.join(OUT, "bkgThumb-%d.jpg" % background)],
                       check=True)


if __name__ == "__main__":
    main()
