"""The bonus-time pictures as the script draws them, read back from the PNG
files: each prize face shows as many coins as its number, the losing face
none, the card backs take their theme's colour, cards have clear corners, and
every file the script draws is committed in the asset set."""

import os
import sys
import tempfile
import unittest

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import draw_bonus_time_pictures as art  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "..", "assets", "games", "bonustime")


class Picture:
    def __init__(self, path):
        self.surface = cairo.ImageSurface.create_from_png(path)
        self.width = self.surface.get_width()
        self.height = self.surface.get_height()
        self.data = self.surface.get_data()
        self.stride = self.surface.get_stride()

    def rgba(self, x, y):
        # Cairo keeps premultiplied BGRA in native (little-endian) order.
        b, g, r, a = self.data[y * self.stride + x * 4:y * self.stride + x * 4 + 4]
        return r, g, b, a


def is_gold(pixel):
    return abs(pixel[0] - art.GOLD[0]) < 8 and abs(pixel[1] - art.GOLD[1]) < 8 and abs(pixel[2] - art.GOLD[2]) < 8


def gold_runs(picture):
    """The gold stretches met going down the card's middle column."""
    runs, inside = 0, False
    for y in range(picture.height):
        gold = is_gold(picture.rgba(picture.width // 2, y))
        runs += gold and not inside
        inside = gold
    return runs


class DrawBonusTimePicturesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        art.main(cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def picture(self, name):
        return Picture(os.path.join(self.folder.name, name))

    def drawn(self):
        for root, _, files in os.walk(self.folder.name):
            for name in files:
                yield os.path.relpath(os.path.join(root, name), self.folder.name)

    def test_faces_show_their_prize(self):
        for theme in art.THEMES:
            for card, coins in ((0, 0), (1, 1), (2, 2), (3, 3)):
                with self.subTest(theme=theme, card=card):
                    face = self.picture("%s/card%d.png" % (theme, card))
                    self.assertEqual((face.width, face.height), (240, 336))
                    self.assertEqual(gold_runs(face), coins)
                    self.assertEqual(face.rgba(1, 1)[3], 0)
                    self.assertEqual(face.rgba(face.width // 2, 30)[3], 255)

    def test_backs_and_tables_take_the_theme(self):
        backs = {}
        for theme, (body, _) in art.THEMES.items():
            back = self.picture("%s/card_back.png" % theme)
            # Between two diamonds of the lattice the theme's colour shows.
            self.assertEqual(back.rgba(60, 60)[:3], body, theme)
            backs[theme] = back.rgba(60, 60)
            table = self.picture("%s/background_l.png" % theme)
            top, bottom = table.rgba(10, 2), table.rgba(10, table.height - 2)
            self.assertGreater(sum(top[:3]), sum(bottom[:3]), theme)
            self.assertEqual(self.picture("%s/background_p.png" % theme).width, 576)
        self.assertEqual(len(set(backs.values())), len(art.THEMES))
        self.assertEqual(gold_runs(self.picture("info_panel.png")), 2)

    def test_every_drawn_picture_is_in_the_asset_set(self):
        drawn = sorted(self.drawn())
        self.assertEqual(len(drawn), len(art.THEMES) * (2 + 4 + 1) + 1)
        for name in drawn:
            self.assertTrue(os.path.isfile(os.path.join(ASSETS, name)), name)


if __name__ == "__main__":
    unittest.main()
