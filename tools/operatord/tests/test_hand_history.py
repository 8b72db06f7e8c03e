"""The double's hand-history endpoints over the hands replays.py keeps: a day
listed in pages that chain to its end, the stacks, cards and labels of each
hand, the details of one hand and the token check."""

import copy
import os
import sys
import threading
import time
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import cash_tables  # noqa: E402
import hand_history  # noqa: E402
import replays  # noqa: E402

DAY = 1767000000 - 1767000000 % 86400


class FakeDouble:
    def __init__(self):
        self.lock = threading.Lock()
        self.tokens = {"p1": "secret"}
        self.options = types.SimpleNamespace(hand_history=True)


def request(**members):
    return dict({"playerid": "p1", "tandutoken": "secret", "locale": "en_US"}, **members)


class HandHistoryTest(unittest.TestCase):
    def setUp(self):
        self.double = FakeDouble()
        state = replays.state_of(self.double)
        # 120 more hands of the stored cash hand on the same day, one a minute.
        for i in range(120):
            hand = copy.deepcopy(replays.SCRIPTED_HAND)
            hand["game"]["timestamp"] = DAY + 3600 + 60 * i
            state.hands[10000 + i] = hand

    def list_day(self, **members):
        pages = []
        hid = None
        while True:
            asked = request(stime=DAY, **members)
            if hid is not None:
                asked["hid"] = hid
            page = hand_history.hands_reply(self.double, asked)
            pages.append(page)
            if "nexthid" not in page:
                return pages
            hid = page["nexthid"]

    def test_pages_chain_newest_first_to_the_last_hand(self):
        pages = self.list_day(tabletype=0)
        self.assertEqual([len(page["hands"]) for page in pages], [50, 50, 22]), "120 hands and the two stored cash hands"
        ids = [hand[0] for page in pages for hand in page["hands"]]
        self.assertEqual(ids, sorted(ids, reverse=True))
        self.assertEqual(len(set(ids)), len(ids), "the inclusive hid repeats no hand")
        self.assertIn(9001, ids)
        self.assertIn(31337, ids)

    def test_a_hand_carries_the_heros_stacks_cards_and_label(self):
        hand = next(h for page in self.list_day() for h in page["hands"] if h[0] == 9001)
        hid, end, time, pot, _, game, instance, cards, start = hand
        self.assertEqual((start, pot, game, instance, cards), (10000, 700, 101, "t101", "ahkd"))
        self.assertLess(end, start, "the scripted hero loses the hand")
        self.assertEqual(self.list_day()[0]["refs"], {"101": "0.50/1.00"})

    def test_other_days_and_table_types_are_empty(self):
        self.assertEqual(hand_history.hands_reply(self.double, request(stime=DAY + 86400)),
                         {"status": "ok", "hands": []})
        self.assertEqual(hand_history.hands_reply(self.double, request(stime=DAY, tabletype=1))["hands"], [])

    def test_details_answer_one_hand_or_not_found(self):
        details = hand_history.details_reply(self.double, request(hid=9001))
        self.assertEqual(details["status"], "ok")
        self.assertEqual(details["hcards"], "ahkd")
        self.assertIn("Hand #9001", details["hh"])
        self.assertIn("Dealt to hero [Ah Kd]", details["hh"])
        self.assertEqual(hand_history.details_reply(self.double, request(hid="77")),
                         {"status": "error", "errorcode": "HAND_NOT_FOUND"})
        self.assertEqual(hand_history.details_reply(self.double, request(hid="9001"))["hid"], 9001,
                         "a typed id arrives as text")

    def test_a_repeating_server_keeps_the_asked_hid(self):
        state = hand_history.state_of(self.double)
        state.repeat_next_hid = True
        page = hand_history.hands_reply(self.double, request(stime=DAY, hid=10050))
        self.assertEqual(page["nexthid"], 10050)

    def test_the_scripted_tables_hands_are_kept_on_the_day_they_end(self):
        lines = cash_tables.repeat_hand(cash_tables.script_lines("seated", "t1", 102), 2, 0)
        kept = cash_tables.keeping_hands(self.double, lines, 102)
        calls = [line for line in kept if "then" in line]
        self.assertEqual(len(kept), len(lines), "the script's lines keep their places")
        self.assertEqual(len(calls), 2, "one store with each hand's finished")
        self.assertTrue(all(cash_tables.is_hand_line(line, "finished") for line in calls))
        before = int(time.time())
        for call in calls:
            call["then"]()
        today = before - before % 86400
        hands = [hand for page in self.list_day_of(today) for hand in page["hands"]]
        self.assertEqual([hand[0] for hand in hands if hand[0] in (9001, 9002)], [9002, 9001])
        self.assertTrue(all(hand[5] == 102 and hand[6] == "t102" for hand in hands if hand[0] in (9001, 9002)))
        self.assertEqual(replays.reply(self.double, request(hid=9002))[0], 200)

    def list_day_of(self, day):
        pages = [hand_history.hands_reply(self.double, request(stime=day))]
        while "nexthid" in pages[-1]:
            pages.append(hand_history.hands_reply(self.double, request(stime=day, hid=pages[-1]["nexthid"])))
        return pages


if __name__ == "__main__":
    unittest.main()


class RecordingHandler:
    """The parts of the double's HTTP handler the export files use."""

    def __init__(self):
        self.headers = {}
        self.status = None
        self.close_connection = False
        self.wfile = self
        self.body = b""

    def send_response(self, status):
        self.status = status

    def send_header(self, name, value):
        self.headers[name] = value

    def end_headers(self):
        pass

    def write(self, data):
        self.body += data


class ExportsScriptTest(unittest.TestCase):
    def setUp(self):
        self.double = FakeDouble()
        self.double.base_url = lambda: "http://127.0.0.1:9"

    def test_the_first_list_request_seeds_processing_failed_and_two_ready_exports(self):
        self.assertFalse(hand_history.serve_exports(self.double, None, "POST", hand_history.EXPORTS_LIST_PATH))
        exports = hand_history.table_services.state_of(self.double).exports
        self.assertEqual([(e["id"], e["status"]) for e in exports],
                         [(4, "ready"), (3, "ready"), (2, "failed"), (1, "processing")])
        self.assertTrue(exports[1]["fileurl"].startswith("http://127.0.0.1:9/exports/u1/hh-3.zip?"))
        hand_history.serve_exports(self.double, None, "POST", hand_history.EXPORTS_LIST_PATH)
        self.assertEqual([(e["id"], e["status"]) for e in exports],
                         [(4, "ready"), (3, "ready"), (2, "failed"), (1, "ready")], "processing, then ready")
        self.assertTrue(exports[3]["fileurl"].startswith("http://127.0.0.1:9/exports/u1/hh-1.zip?"))
        services = hand_history.table_services.state_of(self.double)
        services.exports = [{"id": 7, "status": "queued"}]
        for status in ("processing", "ready", "ready"):
            hand_history.serve_exports(self.double, None, "POST", hand_history.EXPORTS_LIST_PATH)
            self.assertEqual(services.exports[0]["status"], status, "a request moves on, seeded once")

    def test_the_files_come_with_and_without_a_length_and_hold_the_same_zip(self):
        bodies = []
        for path, length in (("/exports/u1/hh-3.zip", True), ("/exports/u1/hh-4.zip", False),
                             ("/exports/u1/hh-5.zip", True)):
            handler = RecordingHandler()
            self.assertTrue(hand_history.serve_exports(self.double, handler, "GET", path))
            self.assertEqual(handler.status, 200)
            self.assertEqual("Content-Length" in handler.headers, length, path)
            self.assertEqual(handler.close_connection, not length, path)
            bodies.append(handler.body)
        self.assertEqual(bodies[0], bodies[1])
        self.assertEqual(bodies[0], bodies[2])
        self.assertEqual(bodies[0], hand_history.export_zip(), "the same bytes every time")
        self.assertEqual(bodies[0][:4], b"PK\x03\x04")
        self.double.options.hand_history = False
        self.assertFalse(hand_history.serve_exports(self.double, RecordingHandler(), "GET", "/exports/u1/hh-3.zip"))
