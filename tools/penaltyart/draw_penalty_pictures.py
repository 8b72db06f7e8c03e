#!/usr/bin/env python3
"""Draws the penalty shoot-out's pictures into assets/games/penalty/:

  ladder_item.png   a prize ladder level: a white rounded plate, tinted by
                    the ladder's normal and win colours;
  popup_panel.png   the info popup's panel: deep green with a light rim;
  popup_close.png   the popup's close button: a white cross on a red disc;
  popup_check.png   the popup's check box: a white square with a dark rim;
  info_button.png   the games' header info button: a white "i" on a blue
                    disc with a white rim (poker flips, rags to riches and
                    the token wheel use it too);
  sound_on.png      the games' header mute button while sounds play: a
                    white speaker with two sound waves on the info button's
                    blue disc;
  sound_muted.png   the same button while muted (its selected look): the
                    speaker crossed out on a grey disc;
  pitch.png         the pitch: stripes of two greens with the penalty spot;
  field.png         the turf before the goal, laid in depth in the game's 3D
                    scene: bands of two greens across it (16 rows each),
                    the goal line along its top and the goal area's lines;
  goal.png          the goal: white posts and bar over a grey net;
  zone.png          a kick zone: a faint white plate with a light rim;
  zone_marker.png   the chosen zone: a yellow ring;
  ball.png          the ball: white with dark patches;
  start.png         the start button: an orange pill;
  win_plate.png     the win show's plate: gold with a darker rim;
  rays.png          the win show's rays: sixteen light-gold wedges from the
                    middle, fading out towards the edge.

Standard library only. Run it again after changing a drawing and commit its
output beside it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from png_writer import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "games", "penalty")
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
PITCH = (18, 92, 52, 255)
RIM = (160, 214, 170, 255)
RED = (200, 40, 40, 255)
DARK = (30, 30, 30, 255)


def rounded(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return math.hypot(x - cx, y - cy) <= radius


def ladder_item(x, y):
    return WHITE if rounded(x, y, 240, 48, 12) else CLEAR


def popup_panel(x, y):
    if not rounded(x, y, 480, 320, 20):
        return CLEAR
    return PITCH if rounded(x - 6, y - 6, 468, 308, 14) else RIM


def popup_close(x, y):
    r = math.hypot(x - 20, y - 20)
    if r > 20:
        return CLEAR
    if abs((x - 20) - (y - 20)) <= 3 and r <= 12 or abs((x - 20) + (y - 20)) <= 3 and r <= 12:
        return WHITE
    return RED


def popup_check(x, y):
    if x < 2 or y < 2 or x >= 30 or y >= 30:
        return DARK
    return WHITE


INFO_BLUE = (30, 110, 200, 255)


def info_shape(x, y):
    r = math.hypot(x - 32, y - 32)
    if r > 31:
        return CLEAR
    if r > 27:
        return WHITE
    if math.hypot(x - 32, y - 18) <= 5 or 27 <= x <= 37 and 27 <= y <= 48 or 23 <= x <= 41 and 44 <= y <= 48:
        return WHITE
    return INFO_BLUE


def smoothed(shape, x, y):
    # Four samples a pixel: the disc and its sign keep smooth edges at 64 px.
    samples = [shape(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75)]
    alpha = sum(sample[3] for sample in samples)
    if alpha == 0:
        return CLEAR
    colour = tuple(round(sum(sample[i] * sample[3] for sample in samples) / alpha) for i in range(3))
    return colour + (round(alpha / 4),)


def info_button(x, y):
    return smoothed(info_shape, x, y)


MUTED_GREY = (110, 118, 130, 255)


def speaker(x, y):
    # The box, then the cone opening to the right.
    if 14 <= x <= 22 and 26 <= y <= 38:
        return True
    return 22 <= x <= 32 and abs(y - 32) <= x - 16


def sound_shape(disc, sign):
    def shape(x, y):
        r = math.hypot(x - 32, y - 32)
        if r > 31:
            return CLEAR
        if r > 27 or speaker(x, y) or sign(x, y):
            return WHITE
        return disc

    return shape


def waves(x, y):
    # Two arcs about the cone's mouth, a quarter turn wide each.
    r = math.hypot(x - 30, y - 32)
    return x > 34 and abs(y - 32) <= x - 30 and (8.5 <= r <= 11.5 or 14.5 <= r <= 17.5)


def cross(x, y):
    dx, dy = x - 43, y - 32
    return max(abs(dx), abs(dy)) <= 6.5 and (abs(dx - dy) <= 2 or abs(dx + dy) <= 2)


def sound_on(x, y):
    return smoothed(sound_shape(INFO_BLUE, waves), x, y)


def sound_muted(x, y):
    return smoothed(sound_shape(MUTED_GREY, cross), x, y)


GRASS = (46, 125, 50, 255)
GRASS_LIGHT = (56, 142, 60, 255)
NET = (190, 190, 190, 110)
YELLOW = (255, 214, 0, 255)
ORANGE = (245, 124, 0, 255)
GOLD = (255, 193, 7, 255)
GOLD_DARK = (191, 131, 0, 255)


def pitch(x, y):
    if math.hypot(x - 128, y - 112) <= 3:
        return WHITE
    return GRASS if int(y // 16) % 2 == 0 else GRASS_LIGHT


def field(x, y):
    # The goal line (top), and the goal area: 24 rows deep, from x 72 to 184.
    if y < 2 or (24 <= y < 26 and 72 <= x < 184) or (y < 26 and (72 <= x < 74 or 182 <= x < 184)):
        return WHITE
    return GRASS if int(y // 16) % 2 == 0 else GRASS_LIGHT


def goal(x, y):
    if x < 12 or x >= 588 or y < 12:
        return WHITE
    return NET if (int(x) % 20 < 2 or int(y) % 20 < 2) else (0, 0, 0, 40)


def zone(x, y):
    if x < 3 or y < 3 or x >= 97 or y >= 57:
        return (255, 255, 255, 150)
    return (255, 255, 255, 40)


def zone_marker(x, y):
    if x < 6 or y < 6 or x >= 94 or y >= 54:
        return YELLOW
    return CLEAR


def ball(x, y):
    r = math.hypot(x - 24, y - 24)
    if r > 24:
        return CLEAR
    for cx, cy in ((24, 24), (12, 14), (36, 14), (14, 36), (34, 36)):
        if math.hypot(x - cx, y - cy) <= 5:
            return DARK
    return WHITE


def start(x, y):
    return ORANGE if rounded(x, y, 200, 64, 32) else CLEAR


def win_plate(x, y):
    if not rounded(x, y, 400, 160, 24):
        return CLEAR
    return GOLD if rounded(x - 8, y - 8, 384, 144, 16) else GOLD_DARK


RAYS = (255, 236, 140)


def rays(x, y):
    dx, dy = x - 127.5, y - 127.5
    r = math.hypot(dx, dy)
    if r > 128 or r < 8:
        return CLEAR
    # Sixteen wedges, each half of its turn wide.
    if (math.atan2(dy, dx) / (2 * math.pi) * 16) % 1 >= 0.5:
        return CLEAR
    return RAYS + (int(230 * (1 - r / 128)),)


def main():
    pictures = [("ladder_item.png", 240, 48, ladder_item), ("popup_panel.png", 480, 320, popup_panel),
                ("popup_close.png", 40, 40, popup_close), ("popup_check.png", 32, 32, popup_check),
                ("info_button.png", 64, 64, info_button), ("sound_on.png", 64, 64, sound_on),
                ("sound_muted.png", 64, 64, sound_muted),
                ("pitch.png", 256, 128, pitch), ("field.png", 256, 128, field),
                ("goal.png", 600, 240, goal), ("zone.png", 100, 60, zone),
                ("zone_marker.png", 100, 60, zone_marker), ("ball.png", 48, 48, ball), ("start.png", 200, 64, start),
                ("win_plate.png", 400, 160, win_plate), ("rays.png", 256, 256, rays)]
    os.makedirs(OUT, exist_ok=True)
    for name, width, height, pixel in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel)


if __name__ == "__main__":
    main()
