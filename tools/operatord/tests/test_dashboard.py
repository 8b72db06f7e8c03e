"""The dashboard's section: served with the promotions only."""

import os
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import dashboard  # noqa: E402
import operatord  # noqa: E402
import tickets  # noqa: E402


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


class DashboardDataTest(unittest.TestCase):
    NOW = 1767000000

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def answers(self, **options):
        double = operatord.OperatorDouble(self.folder.name, types.SimpleNamespace(**options))
        tickets.configure(double)
        dashboard.configure(double, now=self.NOW)
        return double.payloads

    def test_off_without_its_flag(self):
        answers = self.answers(promotions=True)
        self.assertNotIn("getbonuses", answers)
        self.assertNotIn("getcgtickets", answers)

    def test_the_widgets_data_joins_the_other_lists(self):
        for flags, tour_tickets, cash_tickets in (
                ({"dashboard_data": True}, len(operatord.sng_lobby.TICKETS) + 1, 1),
                ({"showcase": True}, len(tickets.TOURNAMENT_TICKETS) + 1, len(tickets.CASH_TICKETS) + 1)):
            answers = self.answers(**flags)
            tour = answers["gettourtickets"]["tourtickets"]
            cash = answers["getcgtickets"]["cgtickets"]
            self.assertEqual((tour_tickets, cash_tickets), (len(tour), len(cash)), flags)
            self.assertEqual([dashboard.TOURNAMENT_TICKET_ID, self.NOW + 40 * 3600, ["regular", "sng"]],
                             [tour[-1][0], tour[-1][2], tour[-1][4]["tags"]])
            self.assertEqual([dashboard.CASH_TICKET_ID, self.NOW + 23 * 3600, 4, 20],
                             [cash[-1][0], cash[-1][4], cash[-1][6], cash[-1][7]])

    def test_the_bonus_is_in_its_second_step(self):
        bonus = self.answers(dashboard_data=True)["getbonuses"]["bonuses"][0]
        self.assertEqual(12, len(bonus), "the server's row")
        steps, current, progress, status = bonus[3], bonus[5], bonus[6], bonus[7]
        self.assertEqual(("active", 3, 1), (status, len(steps), current))
        played_in_step = progress - steps[0][0]
        self.assertEqual(0.25, played_in_step / steps[current][0])
        # The double's own defaults stay as they were.
        self.assertNotIn("getbonuses", operatord.DEFAULT_PAYLOADS)


class DashboardPushesTest(unittest.TestCase):
    NOW = 1767000000

    def test_each_push_as_the_server_sends_it(self):
        for push, component, tags, check in (
                ("ticketLater", dashboard.NOTIFY_COMPONENT, ["notify", "cgticketupdate"],
                 lambda payload: payload["cgtickets"][0][4] == self.NOW + 60 * 3600),
                ("ticketSoon", dashboard.NOTIFY_COMPONENT, ["notify", "cgticketupdate"],
                 lambda payload: payload["cgtickets"][0][4] == self.NOW + 23 * 3600),
                ("phaseDone", dashboard.ACHIEVEMENTS_COMPONENT, ["getmissions", "ok"],
                 lambda payload: [phase["done"] for phase in payload["missions"][0]["phases"]] == [1, 1, 0]),
                ("levelUp", dashboard.ACHIEVEMENTS_COMPONENT, ["getnewloyalty", "ok"],
                 lambda payload: (payload["loyaltyLevel"], payload["points"]) == (3, 1800)
                 and 1500 <= payload["points"] < 3000),
                ("optIn", dashboard.ACHIEVEMENTS_COMPONENT, ["selectoptin", "ok"],
                 lambda payload: payload == {"optInCategory": "besthand", "optInChoice": True})):
            found = dashboard.push_body(push, self.NOW, {"category": "besthand"})
            self.assertIsNotNone(found, push)
            self.assertEqual((component, tags), (found[0], found[1]["tags"]), push)
            self.assertTrue(check(found[1]["payLoad"]), push)
        self.assertIsNone(dashboard.push_body("noSuchPush", self.NOW))

    def test_a_level_up_leaves_the_served_record_alone(self):
        dashboard.push_body("levelUp", self.NOW)
        self.assertEqual(2, operatord.promotions.LOYALTY["loyaltyLevel"])

    def test_later_answers_agree_with_what_was_pushed(self):
        # A client that asks again after a push must not get the old state back.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        double = operatord.OperatorDouble(folder.name, types.SimpleNamespace(promotions=True))
        sent = []
        double.send_to_client = lambda component, body: sent.append(body)
        double.components = types.SimpleNamespace(send_body=lambda component, client, body: sent.append(body))
        handler = types.SimpleNamespace(json_body=lambda body: body, reply_json=lambda status, body: None)

        def answer(action):
            del sent[:]
            operatord.promotions.answer_command(double, "ach@poker.localhost", "u1", {"action": action})
            return {tuple(body["tags"]): body["payLoad"] for body in sent}

        def phases():
            missions = answer("getoptins")[("getmissions", "ok")]["missions"]
            return [phase["done"] for phase in missions[0]["phases"]]

        self.assertEqual([1, 0, 0], phases())
        self.assertEqual(2, answer("getnewloyalty")[("getnewloyalty", "ok")]["loyaltyLevel"])
        for push in ("phaseDone", "levelUp"):
            self.assertTrue(dashboard.control(double, handler, "POST", "dashboard", {"push": push}), push)
        self.assertEqual([1, 1, 0], phases())
        self.assertEqual(3, answer("getnewloyalty")[("getnewloyalty", "ok")]["loyaltyLevel"])


if __name__ == "__main__":
    unittest.main()
