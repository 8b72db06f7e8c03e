#!/usr/bin/env python3
"""Draws the seat pictures of the base table into assets/table/ and prints
the seat trees of its definition.

Standard library only (the plate is draw_table.py's seat picture): the sit-out mark (a grey disc with a pause sign), the disconnected mark (a red
disc), the equity box (a white rounded box the view tints), the dealer button
(a white disc with a dark "D"-like bar) and the face-down reveal hint (an
arrow). `--tree` prints the definition text of the nine seat roots, their
chip stacks and equity boxes, to paste between the markers of
tableBase-Desktop.rdf. Run it again after changing a drawing and commit its
output beside it.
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

# The seats' places (left, top) on the 2048 x 1152 game stage, 200 x 70 each.
SEATS = [(924, 979), (412, 933), (64, 679), (105, 311), (576, 80), (1272, 80), (1743, 311), (1784, 679),
         (1436, 933)]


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


def seat_tree(index, left, top):
    name = "tablePlayerPos%d" % index
    return f"""        {{
          type: "framelayout", name: "{name}", layout_width: 200, layout_height: 70, layout_gravity: "left|top",
          layout_marginLeft: {left}, layout_marginTop: {top}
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
                {{ type: "framelayout", layout_width: 60, layout_height: 24, layout_marginLeft: 70, layout_marginTop: -24 }},
                {{ type: "framelayout", layout_width: 64, layout_height: 64, layout_marginLeft: 0, layout_marginTop: -64 }},
                {{ type: "image", texture: "ui/white", visible: false, layout_width: 12, layout_height: 12,
                  layout_marginLeft: 2, layout_marginTop: 2 }},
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
            {{ type: "image", texture: "table/seat_equity", scaletype: "fitxy", layout_width: 72, layout_height: 30 }},
            {{ type: "text", font: "DejaVuSans", color: 4278190080, font_size: 20, align: "hcenter", layout_width: 72,
              layout_height: 30, tag: {{ resizeFactor: 1 }} }},
          ]
        }},
        {{ type: "image", name: "{name}FaceDownHoleCardRevealImage", texture: "table/seat_reveal_hint", visible: false,
          layout_width: 16, layout_height: 16, layout_gravity: "left|top" }},"""


def tree():
    parts = [seat_tree(i, left, top) for i, (left, top) in enumerate(SEATS)]
    parts += [overlay(i) for i in range(len(SEATS))]
    return "\n".join(parts)


if __name__ == "__main__":
    if "--tree" in sys.argv:
        print(tree())
    else:
        draw()
