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


class SettingsPagesConfigurationTest(unittest.TestCase):
    """--settings (or --showcase) gives the configuration the settings pages read."""

    def configuration(self, **options):
        with tempfile.TemporaryDirectory() as folder:
            double = operatord.OperatorDouble(folder, types.SimpleNamespace(**options))
            configuration = {}
            operatord.settings_pages.extend_configuration(double, configuration)
            return configuration

    def test_the_default_quick_bets_and_the_languages_come_with_the_option(self):
        for options in ({"settings": True}, {"showcase": True}):
            with self.subTest(options=options):
                configuration = self.configuration(**options)
                setup = configuration["betButtonsDefaultSetup"]
                self.assertEqual(sorted(setup), ["cgNL", "cgPL", "tourNL", "tourPL"])
                for key, entry in setup.items():
                    self.assertEqual([len(street) for street in entry], [4, 4], key)
                self.assertIn(["Dansk", "da_DK"], configuration["appSupportedLanguagesList"])
        self.assertEqual(self.configuration(), {}, "off by default")

    def test_the_profile_owns_the_table_backgrounds_with_the_option(self):
        with tempfile.TemporaryDirectory() as folder:
            double = operatord.OperatorDouble(folder, types.SimpleNamespace(settings=True))
            operatord.settings_pages.extend_configuration(double, {})
            self.assertEqual(double.payloads["getplayerprofile"]["profile"][4], [[1, 2, 12], [], [12]])
            plain = operatord.OperatorDouble(folder, types.SimpleNamespace())
            operatord.settings_pages.extend_configuration(plain, {})
            self.assertEqual(plain.payloads["getplayerprofile"]["profile"][4], [[], [], []], "off by default")
