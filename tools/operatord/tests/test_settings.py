"""The double's settings store: each player's last "/poker/setsettings"
body is what "/poker/getsettings" answers, so that a client started again on
a fresh cache gets the player's settings back."""

import os
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import operatord  # noqa: E402


class SettingsStoreTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.double = operatord.OperatorDouble(self.folder.name, types.SimpleNamespace())

    def tearDown(self):
        self.folder.cleanup()

    def test_each_player_gets_back_only_their_own_last_settings(self):
        self.assertEqual(self.double.settings_of({"playerid": "7"}), {}, "nothing stored yet")
        self.assertTrue(self.double.store_settings({"playerid": "7", "settings": {"soundsMuted": True}}))
        self.assertTrue(self.double.store_settings({"playerid": "7", "settings": {"soundsMuted": False, "a1234": 3}}))
        self.assertTrue(self.double.store_settings({"playerid": "8", "settings": {"language": "fr"}}))
        self.assertEqual(self.double.settings_of({"playerid": "7"}), {"soundsMuted": False, "a1234": 3},
                         "the last body replaces the first whole")
        self.assertEqual(self.double.settings_of({"playerid": 8}), {"language": "fr"})
        answer = self.double.settings_of({"playerid": "7"})
        answer["soundsMuted"] = True
        self.assertFalse(self.double.settings_of({"playerid": "7"})["soundsMuted"], "answers are copies")

    def test_bodies_without_a_player_or_settings_are_not_kept(self):
        for body in ({}, {"settings": {"x1234": 1}}, {"playerid": "7"}, {"playerid": "7", "settings": [1]},
                     {"playerid": "", "settings": {}}):
            with self.subTest(body=body):
                self.assertFalse(self.double.store_settings(body))
        self.assertEqual(self.double.player_settings, {})


if __name__ == "__main__":
    unittest.main()
