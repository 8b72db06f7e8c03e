#!/usr/bin/env python3
"""Draws the tournament table's in-the-money animations, the JP PKO seat's
level animations and the bounty badges' pictures.

Standard library only. Three Spine skeletons (4.1 JSON) with their atlases
and atlas pages:
- itm_bubbles: "bubblesIdle" (a bubble that rises and falls, 1.0 s, looped
  by the view) and "bubblesBurst" (the bubble grows and flies apart, 0.6 s);
- itm_coin_rain: "coinRain" (three coins falling over the table, 1.2 s);
- jppko_levels: "jppkoLevelDown1" ... "jppkoLevelDown8" (a red ring that
  shrinks, 0.4 s + 20 ms per level) and "jppkoLevelUp1" ... "jppkoLevelUp8"
  (a gold ring that grows, 0.6 s + 20 ms per level), each its own length so
  that a test tells them apart.
The badge pictures are white where the views colour them: the JP PKO
badge's background, icon and text image, and the plain badge's background;
the plain badge's icons keep their colours. Output: assets/table/mtt/. Run it
again after changing a drawing and commit its output beside it.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table", "mtt")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
GOLD = (255, 196, 0, 255)
RED = (220, 40, 40, 255)
BUBBLE = (120, 200, 255, 255)
GREEN = (40, 180, 90, 255)


def disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) <= r


def ring_at(x, y, cx, cy, inner, outer):
    return inner <= math.hypot(x - cx, y - cy) <= outer


def skeleton(width, height, bones, animations):
    slots = [{"name": name, "bone": name, "attachment": name} for name, _ in bones]
    attachments = {name: {name: {"width": w, "height": h}} for name, (w, h) in bones}
    return {
        "skeleton": {"spine": "4.1.17", "x": -width / 2, "y": -height / 2, "width": width, "height": height},
        "bones": [{"name": "root"}] + [{"name": name, "parent": "root"} for name, _ in bones],
        "slots": slots,
        "skins": [{"name": "default", "attachments": attachments}],
        "animations": animations,
    }


def write_spine(name, page_size, regions, page, data):
    width, height = page_size
    write_png(os.path.join(OUT, name + ".png"), width, height, page)
    lines = [name + ".png", "size: %d, %d" % page_size, "filter: Linear, Linear"]
    for region, bounds in regions:
        lines += [region, "bounds: %d, %d, %d, %d" % bounds]
    with open(os.path.join(OUT, name + ".atlas"), "w") as atlas:
        atlas.write("\n".join(lines) + "\n")
    with open(os.path.join(OUT, name + ".json"), "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def bubbles():
    def page(x, y):
        return BUBBLE if ring_at(x, y, 31.5, 31.5, 20, 31) or disc(x, y, 22, 20, 5) else CLEAR

    idle = {"bones": {"bubble": {"translate": [{"time": 0, "y": -10}, {"time": 0.5, "y": 10}, {"time": 1.0, "y": -10}]}}}
    burst = {"bones": {"bubble": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.3, "x": 1.6, "y": 1.6},
                                            {"time": 0.6, "x": 0.1, "y": 0.1}]}}}
    data = skeleton(128, 128, [("bubble", (96, 96))], {"bubblesIdle": idle, "bubblesBurst": burst})
    write_spine("itm_bubbles", (64, 64), [("bubble", (0, 0, 64, 64))], page, data)


def coin_rain():
    def page(x, y):
        return GOLD if disc(x, y, 15.5, 15.5, 15) else CLEAR

    bones = [("coin%d" % i, (48, 48)) for i in range(3)]
    timelines = {}
    for i in range(3):
        x = -300 + 300 * i
        timelines["coin%d" % i] = {"translate": [{"time": 0, "x": x, "y": 300}, {"time": 1.2, "x": x, "y": -300}]}
    data = skeleton(1024, 640, bones, {"coinRain": {"bones": timelines}})
    # The three regions share the one coin of the page.
    write_spine("itm_coin_rain", (32, 32), [("coin%d" % i, (0, 0, 32, 32)) for i in range(3)], page, data)


def jppko_levels():
    def page(x, y):
        if x < 64:
            return GOLD if ring_at(x, y, 31.5, 31.5, 24, 31) else CLEAR
        return RED if ring_at(x - 64, y, 31.5, 31.5, 24, 31) else CLEAR

    animations = {}
    for level in range(1, 9):
        down = 0.4 + 0.02 * level
        up = 0.6 + 0.02 * level
        animations["jppkoLevelDown%d" % level] = {"bones": {"ringDown": {"scale": [
            {"time": 0, "x": 1.2, "y": 1.2}, {"time": down, "x": 0.2, "y": 0.2}]}}}
        animations["jppkoLevelUp%d" % level] = {"bones": {"ringUp": {"scale": [
            {"time": 0, "x": 0.2, "y": 0.2}, {"time": up, "x": 1.2, "y": 1.2}]}}}
    data = skeleton(64, 64, [("ringUp", (64, 64)), ("ringDown", (64, 64))], animations)
    write_spine("jppko_levels", (128, 64), [("ringUp", (0, 0, 64, 64)), ("ringDown", (64, 0, 64, 64))], page, data)


def rounded(w, h, r, color):
    def pixel(x, y):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), h - 1 - r)
        return color if math.hypot(x - cx, y - cy) <= r else CLEAR
    return pixel


def badges():
    write_png(os.path.join(OUT, "bounty_badge_background.png"), 32, 24, rounded(32, 24, 8, WHITE))
    # A crosshair: the knockout bounty.
    write_png(os.path.join(OUT, "bounty_icon.png"), 24, 24,
              lambda x, y: RED if ring_at(x, y, 11.5, 11.5, 7, 10) or (abs(x - 11.5) < 1.5 or abs(y - 11.5) < 1.5)
              and math.hypot(x - 11.5, y - 11.5) <= 10 else CLEAR)
    # A ticket: bounties paid in tournament tickets.
    write_png(os.path.join(OUT, "bounty_ticket_icon.png"), 24, 24,
              lambda x, y: GREEN if 2 <= x < 22 and 6 <= y < 18 and not disc(x, y, 2, 11.5, 3)
              and not disc(x, y, 21, 11.5, 3) else CLEAR)
    write_png(os.path.join(OUT, "jppko_badge_background.png"), 64, 28, rounded(64, 28, 10, WHITE))
    write_png(os.path.join(OUT, "jppko_badge_icon.png"), 20, 20,
              lambda x, y: WHITE if ring_at(x, y, 9.5, 9.5, 5, 9) or disc(x, y, 9.5, 9.5, 2.5) else CLEAR)

    # "PKO" in blocks, 3 x 5 cells of 4 pixels.
    glyphs = {"P": ["111", "101", "111", "100", "100"], "K": ["101", "110", "100", "110", "101"],
              "O": ["111", "101", "101", "101", "111"]}

    def text(x, y):
        cell_x, cell_y = int(x // 4), int(y // 4)
        letter, column = divmod(cell_x, 4)
        if letter > 2 or column > 2 or cell_y > 4:
            return CLEAR
        return WHITE if glyphs["PKO"[letter]][cell_y][column] == "1" else CLEAR
    write_png(os.path.join(OUT, "jppko_badge_text.png"), 44, 20, text)


def main():
    os.makedirs(OUT, exist_ok=True)
    bubbles()
    coin_rain()
    jppko_levels()
    badges()


if __name__ == "__main__":
    main()
