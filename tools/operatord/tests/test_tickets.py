"""The double's ticket lists: sng_lobby.py's two tickets unless --tickets
(or --showcase) is on; then tickets of every category of the my-tickets view
and the pushes that add one to each."""

import json
import os
import sys
import tempfile
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import figures  # noqa: E402
import operatord  # noqa: E402
import sng_lobby  # noqa: E402
import tickets  # noqa: E402


class Handler:
    def __init__(self):
        self.replies = []

    def json_body(self, body):
        return json.loads(body)

    def reply_json(self, status, value):
        self.replies.append((status, value))


class TicketsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def double(self, **options):
        double = operatord.OperatorDouble(self.folder.name, types.SimpleNamespace(**options))
        tickets.configure(double)
        return double

    def test_the_sit_and_go_lobby_tickets_stay_the_default(self):
        double = self.double()
        self.assertEqual(double.payloads["gettourtickets"], {"tourtickets": sng_lobby.TICKETS})
        self.assertNotIn("getcgtickets", double.payloads)

    def test_every_category_gets_tickets_with_tickets_or_showcase(self):
        for options in ({"tickets": True}, {"showcase": True}):
            with self.subTest(options=options):
                double = self.double(**options)
                listed = double.payloads["gettourtickets"]["tourtickets"]
                tags = {tag for row in listed for tag in row[4]["tags"]}
                self.assertTrue({"jackpot", "sng", "regular", "turbo", "mtt", "freeroll"} <= tags)
                self.assertEqual(listed[:2], sng_lobby.TICKETS)
                cash = double.payloads["getcgtickets"]["cgtickets"]
                self.assertEqual({row[8]["game"] for row in cash}, {"HoldEm", "Omaha"})
                self.assertTrue(all(len(row) == 12 for row in cash), "the server's twelve-element rows")

    def test_the_figures_count_the_active_tickets_of_each_kind(self):
        double = self.double(tickets=True)
        expected = {"cash": 4, "jackpot": 2, "sng": 3, "regular": 2, "turbo": 1, "tournaments": 2}
        self.assertEqual(figures.ticket_counts(double), expected)
        # A ticket spent at a table leaves its kind's count.
        listed = double.payloads["gettourtickets"]["tourtickets"]
        next(row for row in listed if "turbo" in row[4]["tags"])[5] = "used"
        self.assertEqual(figures.ticket_counts(double), dict(expected, sng=2, turbo=0))

    def test_a_push_sends_its_tickets_from_the_notify_component(self):
        double = self.double(tickets=True)
        sent = []
        double.send_to_client = lambda sender, body, to="": sent.append((sender, body))
        handler = Handler()
        self.assertTrue(tickets.control(double, handler, "POST", "tickets", b'{"push": "tourticketupdate"}'))
        self.assertEqual(handler.replies, [(200, {"status": "ok"})])
        self.assertEqual(sent[0][0], tickets.NOTIFY_COMPONENT)
        self.assertEqual(sent[0][1]["tags"], ["notify", "tourticketupdate"])
        self.assertEqual({tag for row in sent[0][1]["payLoad"]["tourtickets"] for tag in row[4]["tags"]},
                         {"jackpot", "sng", "turbo", "mtt", "freeroll"})
        self.assertTrue(tickets.control(double, handler, "POST", "tickets", b'{"push": "other"}'))
        self.assertEqual(handler.replies[-1][0], 400)
        self.assertEqual(len(sent), 1, "an unknown push sends nothing")
        self.assertFalse(tickets.control(double, handler, "POST", "hand-history", b"{}"))

    def test_the_cancel_endpoint_cancels_the_active_bonus_of_a_valid_token_and_pushes_the_next(self):
        double = self.double(tickets=True)
        double.tokens = {"u1": "secret"}
        sent = []
        double.send_to_client = lambda sender, body, to="": sent.append((sender, body))
        self.assertTrue(double.configuration["pokercapi"].endswith("/"))
        listed = double.payloads["getbonuses"]["bonuses"]
        self.assertEqual([(row[0], row[7]) for row in listed], [(8101, "active"), (8102, "pending")])
        cases = [
            ({"bonusid": 8101, "playerid": "u1", "tandutoken": "wrong"}, {"status": "error", "errorcode": "BONUS_NOT_FOUND"}),
            ({"bonusid": 8102, "playerid": "u1", "tandutoken": "secret"}, {"status": "error", "errorcode": "BONUS_NOT_FOUND"}),
            ({"bonusid": 8101, "playerid": "u1", "tandutoken": "secret"}, {"status": "ok"}),
            ({"bonusid": 8101, "playerid": "u1", "tandutoken": "secret"}, {"status": "error", "errorcode": "BONUS_NOT_FOUND"}),
        ]
        for request, reply in cases:
            handler = Handler()
            self.assertTrue(tickets.serve(double, handler, "POST", "/poker/bonus/cancel", json.dumps(request).encode()))
            self.assertEqual(handler.replies, [(200, reply)], request)
        self.assertEqual(len(sent), 1, "only the cancel that took pushes")
        self.assertEqual(sent[0][1]["tags"], ["notify", "bonusupdate"])
        self.assertEqual([(row[0], row[7]) for row in sent[0][1]["payLoad"]["bonuses"]],
                         [(8101, "cancelled"), (8102, "active")])
        self.assertEqual(double.payloads["getbonuses"]["bonuses"][1][7], "active", "later lists answer the same")
        self.assertFalse(tickets.serve(double, Handler(), "GET", "/poker/bonus/cancel", b""))
        handler = Handler()
        self.assertTrue(tickets.control(double, handler, "POST", "tickets", b'{"push": "bonusupdate"}'))
        self.assertEqual(sent[-1][1]["tags"], ["notify", "bonusupdate"])
        self.assertEqual(sent[-1][1]["payLoad"], double.payloads["getbonuses"], "the push carries the current list")

    def test_the_tournament_tickets_name_tournaments_the_list_holds(self):
        listed = {record["trid"]: record for record in tickets.tournaments(1000000)}
        named = [trid for row in tickets.TOURNAMENT_TICKETS + tickets.PUSHED_TOURNAMENT_TICKETS
                 for trid in row[4]["trnids"]]
        self.assertEqual(sorted(named), sorted(listed))
        for row in tickets.TOURNAMENT_TICKETS + tickets.PUSHED_TOURNAMENT_TICKETS:
            for trid in row[4]["trnids"]:
                record = listed[trid]
                self.assertEqual(record["buyIn"], row[3])
                self.assertTrue(set(row[4]["tags"]) <= set(record["tournamentTags"]))
                self.assertLess(1000000, record["registrationCloses"])
                self.assertEqual(record["tournamentStatus"], "REGISTERING")


if __name__ == "__main__":
    unittest.main()
