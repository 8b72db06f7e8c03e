"""A dealer jackpot sit-and-go: three players, the prize drawn before the
first hand, fast blinds, played until one player holds every chip.

The greeting ("hello"/"init" with "tabletype" 3) carries the draw as the
client stages it: "lotteryDetails" with "modeList" (the prize of every
multiplier of the buy-in), "eliminationOrder" (every mode once, the drawn
one last, the runner-up before it), the show's times and "totalPrizes" (the
drawn mode's prize, shared by the three places from the shared multipliers
on). The draw weighs the multipliers by their chances, from the table's own
generator. The first hand waits for the show ("totalIntroTime", shorter with
--fast). The hero's end is "leave" as at the sit-and-go, with the drawn
prizes: "TOURWIN" for the winner, "TOURFINISH" for a paid second or third,
"ELIMINATED" else.
"""

from dealer import sng

# (multiplier of the buy-in, chances in ten thousand); the big ones share the prize among the three places.
MULTIPLIERS = [(2, 7500), (3, 1800), (5, 500), (10, 150), (25, 40), (100, 9), (1000, 1)]
SHARED_FROM = 25
SHARES = [80, 12, 8]
LEVELS = [(small * sng.CHIP, big * sng.CHIP) for small, big in
          [(10, 20), (15, 30), (25, 50), (40, 80), (60, 120), (100, 200), (150, 300), (250, 500)]]
LEVEL_HANDS = 3
# The draw's show in ms: the eliminations, the duel, the win show; the whole time the first hand waits.
SHOW_MS = {"firstScreenTime": 4000, "secondScreenTime": 2000, "thirdScreenTime": 2000, "totalIntroTime": 9000}
FAST_SHOW_MS = {"firstScreenTime": 1000, "secondScreenTime": 500, "thirdScreenTime": 500, "totalIntroTime": 2500}
TABLE_TYPE_JACKPOT = 3


def prize_table(buy_in, multiplier):
    """A mode's prize description: its value, and its places when shared."""
    total = buy_in * multiplier
    if multiplier < SHARED_FROM:
        return {"value": total, "prizes": [{"prize": {"value": total}, "first": 1, "last": 1}]}
    shares = [total * share // 100 for share in SHARES]
    shares[0] += total - sum(shares)
    return {"value": total, "prizes": [{"prize": {"value": amount}, "first": place, "last": place}
                                       for place, amount in enumerate(shares, start=1)]}


def draw(rng, buy_in, fast):
    """The lottery details of one game: the modes, the drawn one last in the elimination order."""
    weights = [chances for _, chances in MULTIPLIERS]
    drawn = rng.choices(range(len(MULTIPLIERS)), weights=weights)[0]
    others = [index for index in range(len(MULTIPLIERS)) if index != drawn]
    rng.shuffle(others)
    modes = [prize_table(buy_in, multiplier) for multiplier, _ in MULTIPLIERS]
    details = {"modeList": modes, "eliminationOrder": others + [drawn], "extraAvailable": False,
               "totalPrizes": modes[drawn], "colorCode": "FF203040;FFFFFFFF", "background": 12}
    details.update(FAST_SHOW_MS if fast else SHOW_MS)
    return details


class JackpotSitAndGo(sng.SitAndGo):
    levels = LEVELS
    level_hands = LEVEL_HANDS

    def __init__(self, session, join, game, rules, rng):
        super().__init__(session, join, game, rules, rng)
        self.lottery = draw(rng, game["buyin_amount"], session.pace.fast)
        self.seating = dict(self.seating)
        greeting = dict(self.seating.get("greeting", {}))
        greeting.update({"lotteryactive": True, "lotteryrunning": 0, "lotteryDetails": self.lottery})
        self.seating["greeting"] = greeting
        self.shown_draw = False

    def drawn_multiplier(self):
        return MULTIPLIERS[self.lottery["eliminationOrder"][-1]][0]

    def prize_cents(self, place):
        for entry in self.lottery["totalPrizes"]["prizes"]:
            if entry["first"] <= place <= entry["last"]:
                return entry["prize"]["value"]
        return 0

    def before_hand(self):
        if not self.shown_draw:
            # The client stages the draw before the first hand.
            self.shown_draw = True
            self.pause(self.lottery["totalIntroTime"] / 1000.0)
        super().before_hand()

    def snapshot(self):
        snapshot = super().snapshot()
        snapshot.update({"multiplier": self.drawn_multiplier(), "prizePool": self.lottery["totalPrizes"]["value"]})
        return snapshot
