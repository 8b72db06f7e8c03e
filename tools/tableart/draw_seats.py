#!/usr/bin/env python3
"""Draws the seat pictures of the base table into assets/table/ and writes
the seat trees of its definition.

Standard library only (the plate is draw_table.py's seat picture): the sit-out mark (a grey disc with a pause sign), the disconnected mark (a red
disc), the equity box (a white rounded box the view tints), the dealer button
(a white disc with a dark "D"-like bar) and the face-down reveal hint (an
arrow). `--write` writes the definition text of the nine seat roots, their
chip stacks and equity boxes between their marks in tableBase-Desktop.rdf.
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
        d2 = (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2
        if d2 > r * r:
            return CLEAR
        if inner and inner(x, y):
            return DARK
        return colour
    return pixel


def pause(x, y):
    return 8 <= y <= 15 and (8 <= x <= 10 or 13 <= x <= 15)


def dealer(x, y):
    return 7 <= x <= 16 and 10 <= y <= 13


def box_pixel(x, y, width=32, height=16, radius=5):
    return WHITE if rounded(x, y, width, height, radius) <= radius ** 2 else CLEAR


def arrow_pixel(x, y, size=16):
    # An upward arrow: a triangle over a stem.
    if y < 8:
        return WHITE if abs(x + 0.5 - size / 2) <= y else CLEAR
    return WHITE if 6 <= x <= 9 else CLEAR


def draw():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "seat_sitout.png"), 24, 24, disc(GREY, pause))
    write_png(os.path.join(OUT, "seat_disconnected.png"), 24, 24, disc(RED))
    write_png(os.path.join(OUT, "seat_dealer.png"), 24, 24, disc(WHITE, dealer))
    write_png(os.path.join(OUT, "seat_equity.png"), 32, 16, box_pixel)
    write_png(os.path.join(OUT, "seat_reveal_hint.png"), 16, 16, arrow_pixel)


TEXT = 'type: "text", font: "DejaVuSans", color: 4294967295'


def seat_tree(index):
    name = "tablePlayerPos%d" % index
    return f"""        {{
          type: "framelayout", name: "{name}", layout_width: 200, layout_height: 70, layout_gravity: "left|top",
          layout_marginLeft: {UNPLACED}, layout_marginTop: {UNPLACED}
          children: [
            {{
              type: "framelayout", layout_width: 200, layout_height: 70
              children: [
                {{ type: "image", texture: "table/seat", scaletype: "fitxy", layout_width: 200, layout_height: 70 }},
                {{ type: "tndpokeravatar", layout_width: 56, layout_height: 56, layout_marginLeft: 7, layout_marginTop: 7 }},
                {{
                  type: "framelayout", layout_width: 130, layout_height: 66, layout_marginLeft: 68
                  children: [
                    {{ {TEXT}, font_size: 24, align: "left", layout_width: 130, layout_height: 32, layout_marginTop: 4 }},
                    {{ {TEXT}, font_size: 22, align: "left", layout_width: 130, layout_height: 30, layout_marginTop: 36,
                      text_colors_data: [4294967295, 4294967295, 4292861696] }},
                  ]
                }},
                {{ {TEXT}, font_size: 20, align: "left", layout_width: 130, layout_height: 26, layout_marginLeft: 68,
                  layout_marginTop: -26 }},
                {{ {TEXT}, font_size: 20, align: "left", visible: false, layout_width: 130, layout_height: 60,
                  layout_marginLeft: 68, layout_marginTop: 6, tag: {{ normalColor: 4294967295, winColor: 4294340354 }} }},
                {{ type: "playerturntimer", visible: false, texture: "ui/white", layout_width: 196, layout_height: 8,
                  layout_marginLeft: 2, layout_marginTop: 62,
                  color_bar: [{{ ratio: 0, color: 4282695290 }}, {{ ratio: 1, color: 4292812050 }}] }},
                {{
                  type: "framelayout", layout_width: 76, layout_height: 24, layout_marginLeft: 170, layout_marginTop: -12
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
                {{ type: "image", texture: "ui/white", visible: false, layout_width: 12, layout_height: 12,
                  layout_marginLeft: 184, layout_marginTop: 54, tag: {{ colorRebuy: 7829367, colorAddon: 16739072 }} }},
                {{ type: "framelayout", visible: false, layout_width: 130, layout_height: 30, layout_marginLeft: 68,
                  layout_marginTop: 36 }},
                {{ type: "framelayout", visible: false, layout_width: 30, layout_height: 30, layout_marginLeft: 168,
                  layout_marginTop: 36 }},
                {{ type: "framelayout", visible: false, layout_width: 200, layout_height: 70,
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


def overlay(index):
    name = "tablePlayerPos%d" % index
    return f"""        {{
          type: "framelayout", name: "{name}PotStack", layout_width: 120, layout_height: 32, layout_gravity: "left|top"
          children: [
            {{
              type: "framelayout", layout_width: 80, layout_height: 22, layout_marginLeft: 30, layout_gravity: "left|center_vertical"
              layout_background: [51, 51, 51]
              children: [{{ {TEXT}, font_size: 16, tag: {{ resizeFactor: 1 }},
                           layout_width: "match_parent", layout_height: "match_parent", layout_marginLeft: 6 }}]
            }},
            {{ type: "chipstackrenderer", layout_width: 24, layout_height: 24, layout_gravity: "left|center_vertical" }},
          ]
        }},
        {{
          type: "framelayout", name: "{name}EquityBox", visible: false, layout_width: 72, layout_height: 30,
          layout_gravity: "left|top"
          children: [
#ifdef TND_LUMORA20_TABLE
#include "table/lumora20_equity_bar.rdfi"
#else
            {{ type: "image", texture: "table/seat_equity", scaletype: "fitxy", layout_width: 72, layout_height: 30 }},
            {{ type: "text", font: "DejaVuSans", color: 4278190080, font_size: 20, align: "hcenter", layout_width: 72,
              layout_height: 30, tag: {{ resizeFactor: 1 }} }},
#endif
          ]
        }},
        {{ type: "image", name: "{name}FaceDownHoleCardRevealImage", texture: "table/seat_reveal_hint", visible: false,
          layout_width: 16, layout_height: 16, layout_gravity: "left|top" }},"""


SEAT_MARKS = ("        // The seat roots (draw_seats.py --write).", "        // End of the seat roots.")
OVERLAY_MARKS = ("        // The seats' chip stacks, equity boxes and reveal hints (draw_seats.py --write).",
                 "        // End of the seats' chip stacks.")


def replace_between(lines, marks, text):
    begin = lines.index(marks[0])
    end = lines.index(marks[1], begin)
    return lines[:begin + 1] + text.split("\n") + lines[end:]


def write_definition():
    with open(DEFINITION, encoding="utf-8") as f:
        lines = f.read().split("\n")
    lines = replace_between(lines, SEAT_MARKS, "\n".join(seat_tree(i) for i in range(SEAT_COUNT)))
    lines = replace_between(lines, OVERLAY_MARKS, "\n".join(overlay(i) for i in range(SEAT_COUNT)))
    with open(DEFINITION, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    if "--write" in sys.argv:
        write_definition()
    else:
        draw()
