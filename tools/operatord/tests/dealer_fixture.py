"""A dealer table without prosody: the double's sending is a list, the hero a callback."""

import argparse
import os
import random
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from dealer import game  # noqa: E402
from dealer import hooks  # noqa: E402
from dealer import sng as dealer_sng  # noqa: E402
from dealer import table as dealer_table  # noqa: E402


class FakeDouble:
    """What a dealer table uses of the double: its options, payloads, lock and sending."""

    def __init__(self, seed=7, turn_seconds=15, hero=None, time_bank=30, extra_seconds=0):
        parser = argparse.ArgumentParser()
        hooks.add_arguments(parser)
        self.options = parser.parse_args(["--dealer", "--fast", "--seed", str(seed),
                                          "--turn-seconds", str(turn_seconds), "--time-bank-seconds", str(time_bank),
                                          "--jackpot-extra-seconds", str(extra_seconds)])
        self.lock = threading.Lock()
        self.payloads = {"getplayerprofile": {"profile": [["hero", 1], [["hero", 1]]]}}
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


def open_jackpot(double, sng=401, tournament=890001):
    join = {"instance": "jp000001", "sng": sng, "tournament": tournament, "client": "u1@localhost/client"}
    table = hooks.start_jackpot(double, join)
    table.post("hello", {})
    return table


def open_tournament(double, trid=990001):
    """A dealer tournament started at once for the hero, who greets every table that greets him."""
    join = {"instance": "tt%d" % trid, "client": "u1@localhost/client", "table_type": 1, "trid": trid}
    return hooks.start_mtt(double, join)


def sit_and_go_at(double, start, end, hero_seat=2, sng=301):
    """A sit-and-go table, not started, whose last hand took the seats from the start stacks to the end ones
    (a seat with no chips at the start is empty)."""
    join = {"instance": "sg000001", "sng": sng, "tournament": 880001, "client": "u1@localhost/client", "tid": 5001}
    queue = hooks.sng_queue(sng)
    rules = game.Rules(queue["rules"]["minimumPlayers"], 10, 20)
    details = {"id": 880001, "name": "sit-and-go", "stack": queue["rules"]["stack"],
               "buyin": (queue["rules"]["stack"],) * 2, "buyin_amount": queue["rules"]["buyIn"]}
    table = dealer_sng.SitAndGo(hooks.session_of(double), join, details, rules, random.Random(1))
    table.seats = [None if chips == 0 else dealer_table.Seat("p%d" % s, 501 + s, chips, hero=s == hero_seat)
                   for s, chips in enumerate(start)]
    table.hero_seat = hero_seat
    table.log = [{"hid": 1, "start": table.stacks()}]
    for s, chips in enumerate(end):
        if table.seats[s] is not None:
            table.seats[s].stack = chips
    return table
