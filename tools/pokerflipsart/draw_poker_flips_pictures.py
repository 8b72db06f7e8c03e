#!/usr/bin/env python3
"""Draws the poker flips pictures into assets/games/pokerflips/:

  felt.png          the room behind the table: a dark green gradient;
  table.png         the table: a green felt oval in a brown rail;
  seat_plate.png    a seat's plate: dark blue with a light rim;
  strength_plate.png the hand-strength plate: a dark rounded bar;
  equity_label.png  the equity box's label: a white rounded plate, tinted by
                    the leading and trailing colours;
  bar_track.png     the equity bar's track: a dark rounded bar;
  bar_fill.png      the equity bar's fill: white, tinted like the label;
  button_play.png   the play button: a green pill with a white triangle;
  button_collect.png the collect button: a gold pill with a white check;
  check_box.png     the information popup's check box: a white frame;
  check_tick.png    its tick, shown while it is checked;
  top_prize_star.png the prize-win popup's mark of the top prize: a gold
                    five-pointed star;
  villain_disc.png  a villain's disc behind its avatar, white to be tinted;
  villain_mask.png  the disc the villain's avatar is clipped to;
  villain_current.png the current level's ring around its villain: gold;
  villain_won.png   the mark of a level won: a green disc with a white tick;
  ladder_ticket.png the prize ladder's ticket: a light ticket with a notch in
                    each end and a darker rim, tinted by the ladder's colours;
  scroll_hint.png   the prize table's scroll hint: two white chevrons down.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "games", "pokerflips")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
FELT = (22, 110, 62, 255)
RAIL = (96, 58, 30, 255)
SEAT = (24, 34, 64, 255)
SEAT_RIM = (150, 170, 220, 255)
DARK = (20, 20, 24, 230)
TRACK = (40, 40, 40, 255)
GREEN = (40, 150, 60, 255)
GOLD = (214, 168, 40, 255)


def rounded(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return math.hypot(x - cx, y - cy) <= radius


def felt(x, y):
    shade = int(40 - 24 * abs(y - 64) / 64)
    return (8, 30 + shade, 18 + shade // 2, 255)


def table(x, y):
    dx, dy = (x - 400) / 400.0, (y - 190) / 190.0
    r = dx * dx + dy * dy
    if r > 1.0:
        return CLEAR
    return FELT if r <= 0.86 else RAIL


def seat_plate(x, y):
    if not rounded(x, y, 320, 100, 20):
        return CLEAR
    return SEAT if rounded(x - 4, y - 4, 312, 92, 16) else SEAT_RIM


def strength_plate(x, y):
    return DARK if rounded(x, y, 240, 40, 20) else CLEAR


def equity_label(x, y):
    return WHITE if rounded(x, y, 120, 48, 14) else CLEAR


def bar_track(x, y):
    return TRACK if rounded(x, y, 240, 24, 12) else CLEAR


def bar_fill(x, y):
    return WHITE


def pill(x, y, colour):
    return colour if rounded(x, y, 200, 64, 32) else CLEAR


def button_play(x, y):
    if 84 <= x <= 120 and abs(y - 32) <= (120 - x) * 0.5:
        return WHITE
    return pill(x, y, GREEN)


def button_collect(x, y):
    on_short = 78 <= x <= 94 and abs((y - 34) - (x - 78)) <= 3
    on_long = 94 <= x <= 124 and abs((y - 50) + (x - 94) * 0.8) <= 3
    return WHITE if on_short or on_long else pill(x, y, GOLD)


TICKET_RIM = (150, 150, 150, 255)
TICKET_BODY = (255, 255, 255, 255)


def ladder_ticket(x, y):
    if not rounded(x, y, 200, 64, 9):
        return CLEAR
    # A half-round notch at the middle of each end.
    if math.hypot(x, y - 32) <= 9 or math.hypot(x - 199, y - 32) <= 9:
        return CLEAR
    inner = rounded(x - 3, y - 3, 194, 58, 6) and math.hypot(x, y - 32) > 12 and math.hypot(x - 199, y - 32) > 12
    return TICKET_BODY if inner else TICKET_RIM


def check_box(x, y):
    if not rounded(x, y, 32, 32, 5):
        return CLEAR
    return DARK if rounded(x - 3, y - 3, 26, 26, 3) else WHITE


def check_tick(x, y):
    on_short = 7 <= x <= 13 and abs((y - 16) - (x - 7)) <= 2
    on_long = 13 <= x <= 26 and abs((y - 22) + (x - 13) * 1.1) <= 2
    return GREEN if on_short or on_long else CLEAR


def top_prize_star(x, y):
    # A point lies inside the star when its radius is below the star's edge at its angle.
    dx, dy = x - 31.5, y - 33.5
    radius = math.hypot(dx, dy)
    angle = (math.atan2(dy, dx) + math.pi / 2) % (2 * math.pi / 5)
    spike = abs(angle - math.pi / 5) / (math.pi / 5)
    edge = 13 + 17 * spike
    return GOLD if radius <= edge else CLEAR


def disc(x, y, size, radius):
    return math.hypot(x - (size - 1) / 2.0, y - (size - 1) / 2.0) <= radius


def villain_disc(x, y):
    return WHITE if disc(x, y, 64, 31.5) else CLEAR


def villain_mask(x, y):
    return (60, 60, 60, 255) if disc(x, y, 52, 25.5) else CLEAR


def villain_current(x, y):
    return GOLD if disc(x, y, 64, 31.5) and not disc(x, y, 64, 27.5) else CLEAR


def villain_won(x, y):
    on_tick = (5 <= x <= 9 and abs((y - 11) - (x - 5)) <= 1.5) or (9 <= x <= 17 and abs((y - 15) + (x - 9)) <= 1.5)
    if not disc(x, y, 22, 10.5):
        return CLEAR
    return WHITE if on_tick else GREEN


def scroll_hint(x, y):
    # Two white chevrons pointing down: more prizes below.
    for top in (2, 12):
        dy = y - top
        if 0 <= dy <= 10 and abs(abs(x - 19.5) - dy * 1.6) <= 2.2 and abs(x - 19.5) <= 17:
            return WHITE
    return CLEAR


def main():
    pictures = [("felt.png", 128, 128, felt), ("table.png", 800, 380, table),
                ("seat_plate.png", 320, 100, seat_plate), ("strength_plate.png", 240, 40, strength_plate),
                ("equity_label.png", 120, 48, equity_label), ("bar_track.png", 240, 24, bar_track),
                ("bar_fill.png", 16, 16, bar_fill), ("button_play.png", 200, 64, button_play),
                ("button_collect.png", 200, 64, button_collect), ("ladder_ticket.png", 200, 64, ladder_ticket),
                ("check_box.png", 32, 32, check_box), ("check_tick.png", 32, 32, check_tick),
                ("top_prize_star.png", 64, 64, top_prize_star), ("villain_disc.png", 64, 64, villain_disc),
                ("villain_mask.png", 52, 52, villain_mask), ("villain_current.png", 64, 64, villain_current),
                ("villain_won.png", 22, 22, villain_won), ("scroll_hint.png", 40, 24, scroll_hint)]
    os.makedirs(OUT, exist_ok=True)
    for name, width, height, pixel in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel)


if __name__ == "__main__":
    main()
