"""A dealer table without prosody: the double's sending is a list, the hero a callback."""

import argparse
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from dealer import hooks  # noqa: E402


class FakeDouble:
    """What a dealer table uses of the double: its options, payloads, lock and sending."""

    def __init__(self, seed=7, turn_seconds=15, hero=None):
        parser = argparse.ArgumentParser()
        hooks.add_arguments(parser)
        self.options = parser.parse_args(["--dealer", "--fast", "--seed", str(seed),
                                          "--turn-seconds", str(turn_seconds)])
        self.lock = threading.Lock()
        self.payloads = {"getplayerprofile": {"alias": "hero"}}
        self.sent = []
        self.changed = threading.Condition()
        self.hero = hero

    def send_to_client(self, from_jid, body, to_jid=""):
        with self.changed:
            self.sent.append((from_jid, body))
            self.changed.notify_all()
        if self.hero:
            self.hero(self, from_jid, body)

    def bodies(self, tag=None):
        with self.changed:
            return [b for _, b in self.sent if tag is None or b["tags"][0] == tag]

    def wait(self, predicate, timeout=20):
        with self.changed:
            return self.changed.wait_for(lambda: predicate(self), timeout)


def open_table(double, game=101):
    join = {"instance": "cg000001", "game": game, "client": "u1@localhost/client"}
    table = hooks.seat(double, join)
    table.post("hello", {})
    table.post("onestep", {"amount": 10000 if game != 102 else 20000})
    return table


def open_sit_and_go(double, sng=301):
    join = {"instance": "sg000001", "sng": sng, "tournament": 880001, "client": "u1@localhost/client"}
    table = hooks.start_sng(double, join)
    table.post("hello", {})
    return table
