"""A dealer fast cash table: the cash table's hands with the fast cash
format's messages, and a fold that moves the hero on.

The hero's fold ends the hand for him at once: his chips in the pot stay
there, the opponents and the hand are left behind, and the table becomes a
new one (the next table id, "table-<tid>" and "hand-<tid>" addresses, new
bots on the other seats) that greets him with "hello"/"ok" {"instance",
"tid", "refid"} from its table address and deals its next hand at once.
The level messages ("lumora20" "xp", "topstack", "senseiupdate") are those
of the scripted fast cash table (fast_cash_tables.py); the hero earns a
point a hand, a level every LEVEL_POINTS points, and plays with his level's
avatar.
"""

import fast_cash_tables
from dealer import table as dealer_table

LEVEL_POINTS = 10
FIRST_LEVEL = 2
FIRST_POINTS = 3


class FastCashTable(dealer_table.Table):
    def __init__(self, session, join, game, rules, rng, bot_count):
        super().__init__(session, join, game, rules, rng, bot_count)
        self.bot_count = bot_count
        self.level = FIRST_LEVEL
        self.points = FIRST_POINTS
        self.tids = [self.tid]

    def lumora(self, message):
        self.send(self.table_address, message["body"]["tags"], message["body"]["payLoad"])

    def buy_in(self):
        for message in fast_cash_tables.greeting_messages(self.instance, self.game["id"]):
            self.lumora(message)
        if not super().buy_in():
            return False
        self.hero().avatar = self.avatar()
        return True

    def avatar(self):
        return fast_cash_tables.HERO_AVATAR + self.level - FIRST_LEVEL

    def leaves_on_fold(self):
        return True

    def leave_hand(self):
        """The hero's stack goes on with him; the pot and the bots' chips stay behind."""
        hand = self.hand
        hero = self.hero()
        hero.stack = hand.players[self.hero_seat].stack
        left = sum(player.committed for player in hand.players.values())
        for s, seat in enumerate(self.seats):
            if seat is not None and not seat.hero:
                left += hand.players[s].stack if s in hand.players else seat.stack
                self.seats[s] = None
        self.bought_in -= left
        self.hand = None
        self.tid = self.session.move(self)
        self.tids.append(self.tid)
        self.table_address = "table-%d@poker.localhost" % self.tid
        self.hand_address = "hand-%d@poker.localhost" % self.tid
        self.seat_bots(self.bot_count)
        with self.lock:
            self.log[-1].update({"movedTo": self.tid, "heroEnd": hero.stack})
        self.send(self.table_address, ["hello", "ok"],
                  {"instance": self.instance, "tid": self.tid, "refid": self.game["id"]})
        self.lumora(fast_cash_tables.top_stack(self.instance, self.game["id"]))

    def after_hand(self):
        self.points += 1
        if self.points >= LEVEL_POINTS:
            self.level, self.points = self.level + 1, 0
        self.lumora(fast_cash_tables.lumora20(self.instance, "xp", {"level": self.level, "count": self.points,
                                                                    "levelUp": LEVEL_POINTS}))
        self.hero().avatar = self.avatar()
        return True

    def next_hand_pause(self):
        # A moved hero is dealt in at once; after a hand he played out, the showdown stays readable.
        moved = bool(self.log) and "movedTo" in self.log[-1]
        return 0.1 if moved else super().next_hand_pause()

    def snapshot(self):
        snapshot = super().snapshot()
        with self.lock:
            snapshot.update({"tids": list(self.tids), "level": self.level, "points": self.points})
        return snapshot
