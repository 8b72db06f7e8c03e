"""A dealer sit-and-go: every seat taken (the hero and bots), the same stack
for each (a hero sitting out is dealt in, his blinds posted, his turns
folded), the blinds rising every few hands, bust seats emptied, played
until one player holds every chip. The hero's end is the table's "leave"
with his place and prize: "ELIMINATED" when he busts out of the prizes,
"TOURFINISH" when he busts in a paid place, "TOURWIN" when he wins. Players
who bust in the same hand are placed by their stacks at its start."""

import double_clock
from dealer import table as dealer_table

# Tournament tables count chips in hundredths: 100 is one chip.
CHIP = 100
# Small and big blinds by level; the level rises every LEVEL_HANDS hands.
LEVELS = [(small * CHIP, big * CHIP) for small, big in
          [(10, 20), (15, 30), (25, 50), (50, 100), (75, 150), (100, 200), (150, 300), (200, 400), (300, 600),
           (400, 800), (600, 1200), (1000, 2000), (1500, 3000), (2500, 5000)]]
LEVEL_HANDS = 6
# About how long a hand takes: the next level's time is told from the hands left.
HAND_SECONDS = 20
# The share of the prize pool per place (first place first).
PRIZE_SHARES = [65, 35]


class SitAndGo(dealer_table.Table):
    levels = LEVELS
    level_hands = LEVEL_HANDS

    def __init__(self, session, join, game, rules, rng):
        super().__init__(session, join, game, rules, rng, rules.seats - 1)
        self.level = 0
        self.deals_sitting_out = True
        self.result = None

    def bot_buy_in(self):
        return self.game["stack"]

    def buy_in(self):
        self.seat_hero(self.game["stack"])
        return True

    def before_hand(self):
        for s, seat in enumerate(self.seats):
            if seat is not None and seat.stack == 0:
                self.seats[s] = None
        self.level = min(len(self.levels) - 1, self.hands_played // self.level_hands)
        self.rules.small_blind, self.rules.big_blind = self.levels[self.level]
        self.send_blinds()
        hero = self.hero()
        if hero and hero.sit_out_next:
            hero.sitting_out, hero.sit_out_next = True, False

    def send_blinds(self):
        """The tournament's blinds and the next level's, as its record's update: the table's blinds panel."""
        small, big = self.levels[self.level]
        following = self.levels[min(self.level + 1, len(self.levels) - 1)]
        hands_left = self.level_hands - self.hands_played % self.level_hands
        self.send(self.table_address, ["trnupdate", ""], {
            "trid": self.game["tournament"], "tournamentType": "SNG", "sb": small, "bb": big,
            "nextLevel": {"time": int(double_clock.now()) + hands_left * HAND_SECONDS, "sb": following[0],
                          "bb": following[1]}})

    def prize_cents(self, place):
        pool = self.game["buyin_amount"] * self.rules.seats
        return pool * PRIZE_SHARES[place - 1] // 100 if place <= len(PRIZE_SHARES) else 0

    def prize(self, place):
        return "\u20ac%.2f" % (self.prize_cents(place) / 100.0)

    def after_hand(self):
        left = [seat for seat in self.seats if seat is not None and seat.stack > 0]
        hero = self.hero()
        if hero.stack == 0:
            place = len(left) + 1 + self.busted_ahead_of_hero()
            self.end("TOURFINISH" if self.prize_cents(place) > 0 else "ELIMINATED", place)
            return False
        if len(left) == 1:
            self.end("TOURWIN", 1)
            return False
        return True

    def busted_ahead_of_hero(self):
        """The other seats this hand busted that began it with more chips than the hero: they place higher."""
        start = self.log[-1]["start"]
        mine = start[self.hero_seat]
        return len([s for s, seat in enumerate(self.seats)
                    if seat is not None and not seat.hero and seat.stack == 0 and (start[s] or 0) > mine])

    def end(self, code, place):
        self.send(self.table_address, ["leave"], {"instance": self.instance, "tid": self.tid, "errorcode": code,
                                                  "phs": [str(place), self.prize(place)]})
        with self.lock:
            self.result = {"code": code, "place": place, "prize": self.prize(place)}

    def snapshot(self):
        snapshot = super().snapshot()
        snapshot.update({"level": self.level, "blinds": list(self.levels[self.level]), "result": self.result})
        return snapshot
