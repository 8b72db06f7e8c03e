#!/usr/bin/env python3
"""Draws rags to riches's pictures into assets/games/ragstoriches/:

  background.png        the playing field: a dusk gradient;
  level<n>.png          the band behind level n, from a grey street (0) to a
                        golden hall (4);
  item<n>.png           the three items of a level: a sack, a chest, a box;
  item_highlight.png    the picked item: a yellow ring;
  item_glow.png         the idle glow over a level's items: a faint halo;
  indicator_win.png     a winning item's mark: a white tick on a green disc;
  indicator_loose.png   a losing item's mark: a white cross on a red disc;
  ladder_item.png       a ladder level: a white rounded plate, tinted by the
                        ladder's colours;
  ladder_progress.png   the climb between two levels: a white bar;
  panel.png             the result view's and the popup's panel: deep blue
                        with a light rim;
  button.png            a button: a white pill, tinted;
  close.png             the close button: a white cross on a red disc.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "games", "ragstoriches")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
GREEN = (46, 160, 67, 255)
RED = (210, 48, 48, 255)
YELLOW = (255, 214, 0, 255)
NAVY = (20, 32, 72, 255)
RIM = (150, 170, 230, 255)
# Street grey to hall gold, one per level.
LEVELS = [(88, 88, 92), (112, 92, 70), (70, 110, 140), (120, 70, 150), (200, 160, 40)]
ITEMS = [(150, 110, 60), (120, 70, 30), (200, 60, 80)]


def rounded(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return math.hypot(x - cx, y - cy) <= radius


def background(x, y):
    t = y / 128.0
    return (int(30 + 40 * t), int(20 + 30 * t), int(60 + 30 * t), 255)


def level(n):
    r, g, b = LEVELS[n]

    def pixel(x, y):
        if not rounded(x, y, 400, 120, 16):
            return CLEAR
        shade = 1.0 - 0.25 * (y / 120.0)
        return (int(r * shade), int(g * shade), int(b * shade), 230)
    return pixel


def item(n):
    r, g, b = ITEMS[n]

    def pixel(x, y):
        if n == 0:
            inside = math.hypot((x - 64) / 52.0, (y - 72) / 50.0) <= 1 or (52 <= x <= 76 and 8 <= y <= 30)
        elif n == 1:
            inside = rounded(x - 12, y - 28, 104, 84, 10)
            if inside and 26 <= y - 28 <= 32:
                return (230, 190, 60, 255)
        else:
            inside = 16 <= x < 112 and 36 <= y < 116
            if inside and (60 <= x < 68 or 70 <= y < 78):
                return (250, 220, 90, 255)
        if not inside:
            return CLEAR
        return (r, g, b, 255)
    return pixel


def item_highlight(x, y):
    r = math.hypot(x - 80, y - 80)
    return YELLOW if 70 <= r <= 78 else CLEAR


def item_glow(x, y):
    r = math.hypot(x - 80, y - 80)
    return (255, 240, 180, int(max(0.0, 1.0 - r / 80.0) * 120)) if r <= 80 else CLEAR


def disc(mark, colour):
    def pixel(x, y):
        r = math.hypot(x - 32, y - 32)
        if r > 30:
            return CLEAR
        if mark(x - 32, y - 32):
            return WHITE
        return colour
    return pixel


def near_segment(px, py, ax, ay, bx, by, width):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / float(vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy) <= width


def tick(dx, dy):
    return near_segment(dx, dy, -14, 0, -4, 10, 4) or near_segment(dx, dy, -4, 10, 16, -12, 4)


def cross(dx, dy):
    return (abs(dx - dy) <= 4 or abs(dx + dy) <= 4) and max(abs(dx), abs(dy)) <= 16


def ladder_item(x, y):
    return WHITE if rounded(x, y, 240, 48, 12) else CLEAR


def ladder_progress(x, y):
    return WHITE


def panel(x, y):
    if not rounded(x, y, 480, 320, 20):
        return CLEAR
    return NAVY if rounded(x - 6, y - 6, 468, 308, 14) else RIM


def button(x, y):
    return WHITE if rounded(x, y, 200, 64, 32) else CLEAR


def close(x, y):
    return disc(cross, RED)(x * 64 / 40.0, y * 64 / 40.0)


def main():
    pictures = [("background.png", 64, 128, background)]
    pictures += [("level%d.png" % n, 400, 120, level(n)) for n in range(len(LEVELS))]
    pictures += [("item%d.png" % n, 128, 128, item(n)) for n in range(len(ITEMS))]
    pictures += [("item_highlight.png", 160, 160, item_highlight), ("item_glow.png", 160, 160, item_glow),
                 ("indicator_win.png", 64, 64, disc(tick, GREEN)), ("indicator_loose.png", 64, 64, disc(cross, RED)),
                 ("ladder_item.png", 240, 48, ladder_item), ("ladder_progress.png", 8, 8, ladder_progress),
                 ("panel.png", 480, 320, panel), ("button.png", 200, 64, button), ("close.png", 40, 40, close)]
    os.makedirs(OUT, exist_ok=True)
    for name, width, height, pixel in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel)


if __name__ == "__main__":
    main()
