#!/usr/bin/env python3
"""Draws the seat pictures of the base table into assets/table/ and writes
the seat trees of its definition.

Standard library only (the plate is draw_table.py's seat picture): the sit-out mark (a grey disc with a pause sign), the disconnected mark (a red
disc), the rebuy mark (a white disc with a dark plus that the view tints), the equity box (a white rounded box the view tints), the dealer button
(a white disc with a dark "D"-like bar) and the face-down reveal hint (an
arrow). `--write` writes the definition text of the nine seat roots, their
chip stacks and equity boxes, and the nine pots between their marks in
tableBase-Desktop.rdf.
Run it again after changing a drawing or a tree and commit its output beside
it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
GREY = (120, 120, 128, 255)
RED = (210, 40, 40, 255)
DARK = (20, 20, 24, 255)

DEFINITION = os.path.join(OUT, "tableBase-Desktop.rdf")
SEAT_COUNT = 9
# A seat root at this mark has no place of its own: the seat view puts it at
# the "pos" of the seat count's configuration, where its dealer button and
# chips are too.
UNPLACED = -1000


def rounded(x, y, width, height, radius):
    cx = min(max(x, radius), width - 1 - radius)
    cy = min(max(y, radius), height - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2


def disc(colour, inner=None):
    def pixel(x, y, size=24):
        r = size / 2
        d2 = (x - r) ** 2 + (y - r) ** 2
        if d2 > r * r:
            return CLEAR
        if inner and inner(x, y):
            return DARK
        return colour
    return pixel


def pause(x, y):
    return 8 <= y < 16 and (8 <= x < 11 or 13 <= x < 16)


def dealer(x, y):
    return 7 <= x < 17 and 10 <= y < 14


def plus(x, y):
    return (10 <= x < 14 and 5 <= y < 19) or (5 <= x < 19 and 10 <= y < 14)


def box_pixel(x, y, width=32, height=16, radius=5):
    return WHITE if rounded(x, y, width, height, radius) <= radius ** 2 else CLEAR


def arrow_pixel(x, y, size=16):
    # An upward arrow: a triangle over a stem.
    if y < 8:
        return WHITE if abs(x - size / 2) <= y else CLEAR
    return WHITE if 6 <= x < 10 else CLEAR


def draw():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "seat_sitout.png"), 24, 24, disc(GREY, pause))
    write_png(os.path.join(OUT, "seat_disconnected.png"), 24, 24, disc(RED))
    write_png(os.path.join(OUT, "seat_dealer.png"), 24, 24, disc(WHITE, dealer))
    write_png(os.path.join(OUT, "seat_rebuy.png"), 24, 24, disc(WHITE, plus))
    write_png(os.path.join(OUT, "seat_equity.png"), 32, 16, box_pixel, scale=4)
    write_png(os.path.join(OUT, "seat_reveal_hint.png"), 16, 16, arrow_pixel)


TEXT = 'type: "text", font: "DejaVuSans", color: 4294967295'


def seat_tree(index):
    # A plate of 300 x 144: the name and the stack beside the avatar, the
    # last action under them. At the smallest table window (960 x 540, the
    # stage drawn at 0.47) its 32-unit texts are 15 px high.
    name = "tablePlayerPos%d" % index
    return f"""        {{
          type: "framelayout", name: "{name}", layout_width: 300, layout_height: 144, layout_gravity: "left|top",
          layout_marginLeft: {UNPLACED}, layout_marginTop: {UNPLACED}
          children: [
            {{
              type: "framelayout", layout_width: 300, layout_height: 144
              children: [
                {{ type: "image", texture: "table/seat", scaletype: "fitxy", layout_width: 300, layout_height: 144 }},
                {{ type: "tndpokeravatar", layout_width: 84, layout_height: 84, layout_marginLeft: 10, layout_marginTop: 10 }},
                {{
                  type: "framelayout", layout_width: 192, layout_height: 100, layout_marginLeft: 102
                  children: [
                    {{ {TEXT}, font_size: 32, align: "left", layout_width: 192, layout_height: 44, layout_marginTop: 6 }},
                    {{ {TEXT}, font_size: 32, align: "left", layout_width: 192, layout_height: 44, layout_marginTop: 52,
                      text_colors_data: [4294967295, 4294967295, 4292861696] }},
                  ]
                }},
                {{ {TEXT}, font_size: 30, align: "left", layout_width: 192, layout_height: 40, layout_marginLeft: 102,
                  layout_marginTop: 102 }},
                {{ {TEXT}, font_size: 30, align: "left", wordwrap: true, visible: false, layout_width: 172,
                  layout_height: 88, layout_marginLeft: 102, layout_marginTop: 10, tag: {{ normalColor: 4294967295, winColor: 4294340354 }} }},
                {{ type: "playerturntimer", visible: false, texture: "ui/white", layout_width: 296, layout_height: 10,
                  layout_marginLeft: 2, layout_marginTop: 132,
                  color_bar: [{{ ratio: 0, color: 4282695290 }}, {{ ratio: 1, color: 4292812050 }}] }},
                {{
                  type: "framelayout", layout_width: 76, layout_height: 24, layout_marginLeft: 224, layout_marginTop: -12
                  children: [
                    {{ type: "image", texture: "table/seat_sitout", visible: false, layout_width: 24, layout_height: 24 }},
                    {{
                      type: "framelayout", visible: false, layout_width: 48, layout_height: 24
                      children: [
                        {{ type: "quad", color: 4278190080, layout_width: 48, layout_height: 24 }},
                        {{ {TEXT}, font_size: 18, align: "hcenter", layout_width: 48, layout_height: 24 }},
                      ]
                    }},
                    {{ type: "image", texture: "table/seat_disconnected", visible: false, layout_width: 24, layout_height: 24 }},
                  ]
                }},
                {{ type: "image", texture: "table/seat_rebuy", visible: false, layout_width: 36, layout_height: 36,
                  layout_marginLeft: 268, layout_marginTop: 100, tag: {{ colorRebuy: 4431943, colorAddon: 16739072 }} }},
                {{ type: "framelayout", visible: false, layout_width: 192, layout_height: 44, layout_marginLeft: 102,
                  layout_marginTop: 52 }},
                {{ type: "framelayout", visible: false, layout_width: 44, layout_height: 44, layout_marginLeft: 252,
                  layout_marginTop: 52 }},
                {{ type: "framelayout", visible: false, layout_width: 300, layout_height: 144,
                  layout_background: [255, 0, 0] }},
#include "table/seat_bounty_badge.rdfi"
                {{ type: "image", texture: "table/emoteBubble", visible: false, layout_width: 120, layout_height: 80,
                  layout_marginLeft: 0, layout_marginTop: -84, tag: {{ configDefId: "defTablePlayerEmotion" }},
                  children: [{{ type: "framelayout", layout_width: 120, layout_height: 68, children: [
                    {{ type: "image", visible: false, layout_width: 56, layout_height: 56, layout_marginLeft: 32, layout_marginTop: 6 }},
                    {{ type: "packedanimation", visible: false, layout_width: 56, layout_height: 56, layout_marginLeft: 32, layout_marginTop: 6 }}] }}] }},
                {{ type: "image", texture: "ui/white", visible: false, layout_width: 12, layout_height: 12,
                  layout_marginLeft: 2, layout_marginTop: 2 }},
#ifdef TND_LUMORA20_TABLE
#include "table/lumora20_seat_animations.rdfi"
#endif
#ifdef TND_MTT_TABLE
#include "table/mtt_seat_jppko_parts.rdfi"
#endif
              ]
            }},
          ]
        }},"""


# A bet in front of a seat (and a pot): its chips, and beside them the
# amount on a dark tag, 32 units high like the seats' texts. The root is as
# wide as the chips, so that its middle is where the chips land; the tag
# stands out of it on either side.
def chip_stack(name, extra="", resize=1):
    return f"""        {{
          type: "framelayout", name: "{name}", layout_width: 40, layout_height: 48, layout_gravity: "left|top"{extra}
          children: [
            {{
              type: "framelayout", layout_width: 150, layout_height: 42, layout_marginLeft: 44, layout_gravity: "left|center_vertical"
              layout_background: [51, 51, 51]
              children: [{{ {TEXT}, font_size: 32, tag: {{ resizeFactor: {resize} }},
                           layout_width: "match_parent", layout_height: "match_parent", layout_marginLeft: 8 }}]
            }},
            {{ type: "chipstackrenderer", layout_width: 40, layout_height: 40, layout_gravity: "left|center_vertical" }},
          ]
        }},"""


# The pots: the main pot under the board, the side pots in two rows under it.
POT_PLACES = [(924, 600), (604, 670), (814, 670), (1024, 670), (1234, 670),
              (604, 726), (814, 726), (1024, 726), (1234, 726)]


# The equity box keeps its 44 units in a smaller window: its percentage
# grows by less than the window shrinks, so that the box still holds it.
def overlay(index):
    name = "tablePlayerPos%d" % index
    return chip_stack(name + "PotStack") + f"""
        {{
          type: "framelayout", name: "{name}EquityBox", visible: false, layout_width: 110, layout_height: 44,
          layout_gravity: "left|top"
          children: [
#ifdef TND_LUMORA20_TABLE
#include "table/lumora20_equity_bar.rdfi"
#else
            {{ type: "image", texture: "table/seat_equity", scaletype: "fitxy", layout_width: 110, layout_height: 44 }},
            {{ type: "text", font: "DejaVuSans", color: 4278190080, font_size: 30, align: "hcenter", layout_width: 110,
              layout_height: 44, tag: {{ resizeFactor: 0.3 }} }},
#endif
          ]
        }},
        {{ type: "image", name: "{name}FaceDownHoleCardRevealImage", texture: "table/seat_reveal_hint", visible: false,
          layout_width: 16, layout_height: 16, layout_gravity: "left|top" }},"""


def pot(index):
    x, y = POT_PLACES[index]
    # A pot's amount runs to more digits than a bet's: it grows less in a
    # smaller window, so that its fitted plate still holds it.
    return chip_stack("tablePot%d" % index, f",\n          layout_marginLeft: {x}, layout_marginTop: {y}", 0.5)


SEAT_MARKS = ("        // The seat roots (draw_seats.py --write).", "        // End of the seat roots.")
OVERLAY_MARKS = ("        // The seats' chip stacks, equity boxes and reveal hints (draw_seats.py --write).",
                 "        // End of the seats' chip stacks.")
POT_MARKS = ("        // The pots (draw_seats.py --write).", "        // End of the pots.")


def replace_between(lines, marks, text):
    begin = lines.index(marks[0])
    end = lines.index(marks[1], begin)
    return lines[:begin + 1] + text.split("\n") + lines[end:]


def write_definition():
    with open(DEFINITION, encoding="utf-8") as f:
        lines = f.read().split("\n")
    lines = replace_between(lines, SEAT_MARKS, "\n".join(seat_tree(i) for i in range(SEAT_COUNT)))
    lines = replace_between(lines, OVERLAY_MARKS, "\n".join(overlay(i) for i in range(SEAT_COUNT)))
    lines = replace_between(lines, POT_MARKS, "\n".join(pot(i) for i in range(SEAT_COUNT)))
    with open(DEFINITION, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    if "--write" in sys.argv:
        write_definition()
    else:
        draw()
