#!/usr/bin/env python3
"""Draws the pictures of the table window's chrome into assets/table/.

Standard library only: the manual time-bank button (an amber disc with a
clock face, 64 x 64), its badge (a small red disc, 20 x 20), the replayer
button of the information line (a light disc with a "play" triangle,
32 x 32), a tiling grid cell (a white rounded square, 40 x 40, tinted by
the popup's cell colours), the tiling popup's empty grid under its cells
(six by four outlined places, 328 x 216), and the window's buttons: the exit button (a red
disc with a door and an arrow leaving it, 64 x 64), the main-menu button (a
light disc with three bars, 64 x 64), the promotions button (a light disc
with a gift box, 64 x 64, tinted by the button's state colours) and the sit-in button (a green rounded
plate that the button writes its text on, 160 x 48). Run it again after changing a drawing and commit
its output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "table")
CLEAR = (0, 0, 0, 0)
AMBER = (255, 179, 0, 255)
RIM = (120, 70, 0, 255)
FACE = (255, 248, 225, 255)
HAND = (40, 40, 40, 255)
RED = (211, 47, 47, 255)
LIGHT = (224, 230, 240, 255)
DARK = (30, 40, 60, 255)
WHITE = (255, 255, 255, 255)
BAR = (40, 70, 120, 255)
GREEN = (46, 125, 50, 255)
GREEN_EDGE = (165, 214, 167, 255)


def disc(x, y, size):
    c = (size - 1) / 2.0
    return math.hypot(x - c, y - c), c


def disc_edge(x, y, size, rim, rim_width):
    """Clear outside the disc, the rim colour on its outer ring, else None
    (the inside, which the caller paints); with the disc's centre."""
    d, c = disc(x, y, size)
    if d > c:
        return CLEAR, c
    if d > c - rim_width:
        return rim, c
    return None, c


def rounded_distance(x, y, width, height, radius):
    """How far the pixel lies from the rounded rectangle's inner box (0
    inside it): beyond the radius the pixel is outside the rectangle."""
    cx = min(max(x, radius), width - 1 - radius)
    cy = min(max(y, radius), height - 1 - radius)
    return math.hypot(x - cx, y - cy)


def time_bank_pixel(x, y, size=64):
    d, c = disc(x, y, size)
    if d > c:
        return CLEAR
    if d > c - 3:
        return RIM
    if d > c - 12:
        return AMBER
    if d > c - 14:
        return RIM
    # The clock's hands: up to twelve and right to three.
    if abs(x - c) < 1.6 and c - 16 < y <= c:
        return HAND
    if abs(y - c) < 1.6 and c <= x < c + 12:
        return HAND
    return FACE


def badge_pixel(x, y, size=20):
    edge, _ = disc_edge(x, y, size, WHITE, 2)
    return edge or RED


def replayer_pixel(x, y, size=32):
    d, c = disc(x, y, size)
    if d > c:
        return CLEAR
    # A triangle pointing right inside the disc.
    if 11 <= x < 23 and abs(y - c) <= (x - 11) * -0.55 + 7:
        return DARK
    return LIGHT


def cell_pixel(x, y, size=40, radius=6):
    return CLEAR if rounded_distance(x, y, size, size, radius) > radius else WHITE


GRID_FILL = (36, 48, 68, 255)
GRID_EDGE = (120, 144, 176, 255)
GRID_CELL = 48
GRID_STEP = 56


def grid_pixel(x, y):
    """The six by four places of the tiling grid, one under each cell of
    the popup (48 x 48, 56 apart), so that the grid shows before any cell is
    picked."""
    column, cx = divmod(x, GRID_STEP)
    row, cy = divmod(y, GRID_STEP)
    if column > 5 or row > 3 or cx >= GRID_CELL or cy >= GRID_CELL:
        return CLEAR
    radius = 6
    d = rounded_distance(cx, cy, GRID_CELL, GRID_CELL, radius)
    if d > radius:
        return CLEAR
    edge = cx < 2 or cy < 2 or cx > GRID_CELL - 3 or cy > GRID_CELL - 3 or d > radius - 2
    return GRID_EDGE if edge else GRID_FILL


def exit_pixel(x, y, size=64):
    edge, c = disc_edge(x, y, size, WHITE, 3)
    if edge:
        return edge
    # The door: an open frame on the left, its gap where the arrow leaves.
    door = 18 <= x < 35 and 16 <= y < 48
    inner = 22 <= x < 35 and 20 <= y < 44
    if door and not inner and not (x >= 31 and 26 <= y < 38):
        return WHITE
    # The arrow: a shaft from the door's middle to a head pointing right.
    if 26 <= x < 41 and abs(y - c) <= 2.5:
        return WHITE
    if 38 <= x < 49 and abs(y - c) <= 48 - x:
        return WHITE
    return RED


def menu_pixel(x, y, size=64):
    edge, _ = disc_edge(x, y, size, BAR, 3)
    if edge:
        return edge
    for top in (20, 29, 38):
        if 18 <= x < 46 and top <= y <= top + 5:
            return BAR
    return LIGHT


def promotions_pixel(x, y, size=64):
    edge, c = disc_edge(x, y, size, BAR, 3)
    if edge:
        return edge
    # The box with its lid, split by a ribbon, and a bow over the lid.
    box = 18 <= x < 46 and 30 <= y < 48
    lid = 15 <= x < 49 and 23 <= y < 30
    ribbon = abs(x - c) <= 2.5
    if (box or lid) and not ribbon:
        return BAR
    if ribbon and 23 <= y < 48:
        return RED
    if 15 <= y < 23 and (abs(x - (c - 5)) + abs(y - 19) <= 5 or abs(x - (c + 5)) + abs(y - 19) <= 5):
        return RED
    return LIGHT


def sit_in_pixel(x, y, width=160, height=48, radius=12):
    d = rounded_distance(x, y, width, height, radius)
    if d > radius:
        return CLEAR
    # A light edge two pixels wide all around.
    edge = x < 2 or y < 2 or x > width - 3 or y > height - 3 or d > radius - 2
    return GREEN_EDGE if edge else GREEN


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "timebank_button.png"), 64, 64, time_bank_pixel)
    write_png(os.path.join(OUT, "timebank_badge.png"), 20, 20, badge_pixel)
    write_png(os.path.join(OUT, "info_replayer.png"), 32, 32, replayer_pixel)
    write_png(os.path.join(OUT, "tiling_cell.png"), 40, 40, cell_pixel)
    grid_width = 5 * GRID_STEP + GRID_CELL
    grid_height = 3 * GRID_STEP + GRID_CELL
    write_png(os.path.join(OUT, "tiling_grid.png"), grid_width, grid_height, grid_pixel)
    write_png(os.path.join(OUT, "exit_button.png"), 64, 64, exit_pixel)
    write_png(os.path.join(OUT, "menu_button.png"), 64, 64, menu_pixel)
    write_png(os.path.join(OUT, "promotions_button.png"), 64, 64, promotions_pixel)
    write_png(os.path.join(OUT, "sit_in_button.png"), 160, 48, sit_in_pixel)


if __name__ == "__main__":
    main()
