"""The dashboard's section: served with the promotions only."""

import os
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import dashboard  # noqa: E402
import operatord  # noqa: E402


class DashboardSectionTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def configuration(self, **options):
        double = operatord.OperatorDouble(self.folder.name, types.SimpleNamespace(**options))
        configuration = {}
        dashboard.extend_configuration(operatord.promotions.enabled(double), configuration)
        return configuration

    def test_only_with_the_promotions(self):
        self.assertNotIn("dashboardViewService", self.configuration())
        for flag in ("promotions", "showcase"):
            self.assertIn("dashboardViewService", self.configuration(**{flag: True}), flag)

    def test_every_widget_type_but_the_sit_and_go_one(self):
        types_named = {entry["widgetType"] for entry in dashboard.section()["widgetProviders"]}
        self.assertEqual(set(range(1, 25)) - {18}, types_named)


if __name__ == "__main__":
    unittest.main()
