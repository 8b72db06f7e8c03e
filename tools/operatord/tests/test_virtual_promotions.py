"""The virtual tournament promotions: served with --virtual-promotions or
--showcase, with their windows, tags and tagged tournaments."""

import json
import os
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import lobby_lists  # noqa: E402
import operatord  # noqa: E402
import promotions  # noqa: E402
import virtual_promotions  # noqa: E402

PAGES = {"freerollWeek", "_virtualPhasedMTT", "_virtualSeriesMTT", "_virtualHighrollerNights"}


class VirtualPromotionsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def double(self, **options):
        options.setdefault("tournaments", 3)
        options.setdefault("dealer", False)
        return operatord.OperatorDouble(self.folder.name, types.SimpleNamespace(**options))

    def providers(self, double):
        configuration = {"promoBannersService": {"providers": []}}
        promotions.extend_configuration(double, configuration)
        return {entry["id"]: entry for entry in configuration.get("promotionsService", {}).get(
            "promotionProviders", [])}

    def listed(self, double):
        lobby_lists.generate_tournaments(double, double.options.tournaments, 1767571200)
        return [update["payLoad"] for update in json.loads(lobby_lists.state_of(double).tournaments)["updates"]]

    def test_only_with_their_flag_or_the_showcase(self):
        self.assertFalse(PAGES & set(self.providers(self.double(promotions=True))))
        self.assertEqual(len(self.listed(self.double(promotions=True))), 3)
        for flags in ({"promotions": True, "virtual_promotions": True}, {"showcase": True}):
            double = self.double(**flags)
            providers = self.providers(double)
            self.assertLessEqual(PAGES, set(providers), flags)
            self.assertTrue(all(providers[page]["virtual"] for page in PAGES))
            self.assertTrue(providers["freerollWeek"]["customDefData"]["virtualPromoGenericMTTPage"])
            listed = {payload["trid"] for payload in self.listed(double)}
            self.assertLessEqual({record["trid"] for record in virtual_promotions.tournaments(0)}, listed, flags)

    def test_windows_carry_the_tags_the_tournaments_have(self):
        windows = virtual_promotions.eligibility(1000)
        records = virtual_promotions.tournaments(1000)
        for page in ("freerollWeek", "_virtualPhasedMTT", "_virtualSeriesMTT"):
            tag = windows[page]["tags"][0]
            self.assertTrue(any(tag in record["tournamentTags"] for record in records), page)
            self.assertLess(windows[page]["start"], 1000)
            self.assertGreater(windows[page]["stop"], max(r["time"] for r in records if tag in r["tournamentTags"]))

    def test_the_final_and_its_qualifiers(self):
        records = virtual_promotions.tournaments(1000)
        finals = [r for r in records if r.get("firstPlayedLevel", -1) >= 0]
        self.assertEqual(len(finals), 1)
        self.assertGreater(finals[0]["prizePool"], 2 ** 31)
        qualifiers = [r for r in records if r.get("lastPlayedLevel", 0) > 0]
        self.assertEqual({r["targetTournament"] for r in qualifiers}, {finals[0]["trid"]})
        self.assertEqual(len({r["trid"] for r in records}), len(records))


if __name__ == "__main__":
    unittest.main()
