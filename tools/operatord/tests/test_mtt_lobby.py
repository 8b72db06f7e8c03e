"""The double's tournament lobby: what GET /control/mtt-lobby says the client
holds of the tournaments' details after its subscribe and unsubscribe
commands."""

import json
import os
import sys
import threading
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import mtt_lobby  # noqa: E402


class Components:
    def send_body(self, component, client, body):
        pass


class Handler:
    def __init__(self):
        self.status = None
        self.value = None

    def json_body(self, body):
        return json.loads(body or b"{}")

    def reply_json(self, status, value):
        self.status, self.value = status, value


def make_double():
    double = types.SimpleNamespace(options=types.SimpleNamespace(mtt_lobby=True), components=Components(),
                                   lock=threading.Lock())
    double.base_url = lambda: "http://127.0.0.1:9"
    return double


def report(double):
    handler = Handler()
    assert mtt_lobby.control(double, handler, "GET", "mtt-lobby", b"")
    return handler.value


class MttLobbySubscriptionsTest(unittest.TestCase):
    def test_a_tournament_stays_subscribed_until_as_many_unsubscribes_came(self):
        double = make_double()
        commands = [
            ("details_subscribe", {"id": 1000, "type": "MTT"}, [1000]),
            ("details_subscribe", {"id": 1001}, [1000, 1001]),
            ("details_unsubscribe", {"ids": [1001]}, [1000]),
            # Malformed ids count nothing.
            ("details_unsubscribe", {"ids": ["x", None]}, [1000]),
            ("details_unsubscribe", {"ids": 1000}, [1000]),
            ("details_subscribe", {"id": 1000}, [1000]),
            ("details_unsubscribe", {"ids": [1000]}, [1000]),
            ("details_unsubscribe", {"ids": [1000]}, []),
        ]
        for action, params, subscribed in commands:
            mtt_lobby.on_command(double, "monitor", "client@poker.localhost/a",
                                 {"action": action, "params": params})
            self.assertEqual(report(double)["subscribed"], subscribed, (action, params))
        self.assertEqual(report(double)["subscribes"], {"1000": 2, "1001": 1})
        self.assertEqual(report(double)["unsubscribes"], {"1000": 2, "1001": 1})

    def test_off_without_its_switch(self):
        double = make_double()
        double.options.mtt_lobby = False
        double.options.showcase = False
        self.assertFalse(mtt_lobby.control(double, Handler(), "GET", "mtt-lobby", b""))


if __name__ == "__main__":
    unittest.main()
