"""Plays given deals at a dealer table, without prosody, and writes the hand
messages the table sends: one message body a line, an empty line after each
deal's.

    play_deals.py < deals.jsonl > messages.jsonl

A deal (solver_deals.js writes them) names the seats in the hand, the
hero's seat, the button, each player's hole cards, the board and the street
on which every player goes all in; until then the players check or call.
"""

import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dealer_fixture  # noqa: E402
import replays  # noqa: E402
from dealer import game as rules_of_hand  # noqa: E402
from dealer import hooks  # noqa: E402
from dealer import table as dealer_table  # noqa: E402

STACK = 10000


class DealtTable(dealer_table.Table):
    """A table whose next hand is the deal; every seat plays by the deal's plan."""

    def __init__(self, session, deal, tid):
        rules = rules_of_hand.Rules(deal["seats"], 50, 100, variant=deal["variant"], pot_limit=False)
        game = {"id": 101, "name": "deals", "buyin": (STACK, STACK)}
        join = {"instance": "cg%06d" % tid, "tid": tid, "client": "u1@localhost/client"}
        super().__init__(session, join, game, rules, random.Random(tid), 0)
        self.deal = deal
        for index, seat in enumerate(deal["players"]):
            self.seats[seat] = dealer_table.Seat("p%d" % seat, 501 + index, STACK, hero=seat == deal["hero"])
        self.hero_seat = deal["hero"]

    def next_button(self, dealt):
        return self.deal["button"]

    def new_deck(self):
        """The deck the hand pops its cards from: hole cards round by round from the seat after the
        button, then a burnt card before each street."""
        holes = dict(zip(self.deal["players"], self.deal["holes"]))
        order = [s for s in self.deal["players"] if s > self.button] + \
            [s for s in self.deal["players"] if s <= self.button]
        pops = [holes[seat][card] for card in range(len(holes[order[0]])) for seat in order]
        board = self.deal["board"]
        rest = [c for c in dealer_table.deck.DECK if c not in set(pops) | set(board)]
        for street in (board[:3], board[3:4], board[4:]):
            pops.append(rest.pop())
            pops.extend(street)
        return rest + pops[::-1]

    def planned(self, options):
        if self.hand.street >= self.deal["allIn"] and options["raise"]:
            return "bet", options["raise"][1]
        return ("check", 0) if options["check"] else ("call", options["call"])

    def bot_choice(self, seat, options):
        return self.planned(options)

    def hero_turn(self, options):
        self.hand_message("pturn", [self.hero_seat, self.pace.turn_seconds, 0, self.allowed_list(options)])
        return self.planned(options)


def main():
    double = dealer_fixture.FakeDouble()
    session = hooks.Session(double)
    for index, line in enumerate(sys.stdin):
        if not line.strip():
            continue
        table = DealtTable(session, json.loads(line), 4000 + index)
        table.start_hand()
        table.play_hand()
        sys.stdout.write("".join(json.dumps(body) + "\n" for _, body in double.sent) + "\n")
        double.sent.clear()
        # The replayer's store would keep every hand.
        replays.state_of(double).hands.clear()


if __name__ == "__main__":
    main()
