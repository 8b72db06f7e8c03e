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

After the draw's show the table offers extra draws ("extraAvailable",
"extraScreenTime", "maximumExtraTimes", "maximumExtraMultiplier" in the
greeting's details) and deals its first hand only once the offer is
settled. The client's "jpsngextra" with "extra" true is charged at the
buy-in (cash from the session's balance, or the ticket of "ticketId"),
answered "jpsngextra"/"ok" and followed by a new draw, "notify"/"tour" of
type "jpsngextra" with the details again, "extraTimes" counted, the drawn
mode last in "eliminationOrder", its prize added to "totalPrizes", and
offered again while under the maximum. "extra" false, the offer's time run
out or a last extra drawn go on to the game; a request it cannot honour
(no extra left, the offer over, a ticket it cannot take: "EXTRA_NOT_ALLOWED";
too little cash: "INSUFFICIENT_FUNDS") is answered "jpsngextra"/"error" and
ends the offer, as the client closes it then.

With the promotions on (`--promotions`, `--showcase`) the first hand is
followed by the token wheel's "campaignUpdate" for the game's instance from
"promogamejid" (jackpot_promotions.game_campaign_update), as the scripted
game sends it: the table's nudge plays it while the game runs on.
"""

import time

import jackpot_promotions
import lobby_lists
import promotions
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
MAXIMUM_EXTRA_TIMES = 2
# The client may show the offer a little after the show's planned end and answer a little after its countdown.
OFFER_SLACK_S = 3.0
# How long the last extra's draw stays on the screen before the first hand.
LAST_DRAW_S = 3.0


def prize_table(buy_in, multiplier):
    """A mode's prize description: its value, and its places when shared."""
    total = buy_in * multiplier
    if multiplier < SHARED_FROM:
        return {"value": total, "prizes": [{"prize": {"value": total}, "first": 1, "last": 1}]}
    shares = [total * share // 100 for share in SHARES]
    shares[0] += total - sum(shares)
    return {"value": total, "prizes": [{"prize": {"value": amount}, "first": place, "last": place}
                                       for place, amount in enumerate(shares, start=1)]}


def combined_prizes(buy_in, multipliers):
    """The prize description of several drawn modes together: their values and their places' prizes summed."""
    places = {}
    for multiplier in multipliers:
        for entry in prize_table(buy_in, multiplier)["prizes"]:
            places[entry["first"]] = places.get(entry["first"], 0) + entry["prize"]["value"]
    return {"value": buy_in * sum(multipliers),
            "prizes": [{"prize": {"value": places[place]}, "first": place, "last": place} for place in sorted(places)]}


def elimination_order(rng, drawn):
    """Every mode once in a shuffled order, the drawn one last."""
    others = [index for index in range(len(MULTIPLIERS)) if index != drawn]
    rng.shuffle(others)
    return others + [drawn]


def drawn_mode(rng):
    return rng.choices(range(len(MULTIPLIERS)), weights=[chances for _, chances in MULTIPLIERS])[0]


def draw(rng, buy_in, fast, extra_seconds=0):
    """The lottery details of one game: the modes, the drawn one last in the elimination order, and the offer of
    extra draws when it is open for some seconds."""
    drawn = drawn_mode(rng)
    modes = [prize_table(buy_in, multiplier) for multiplier, _ in MULTIPLIERS]
    details = {"modeList": modes, "eliminationOrder": elimination_order(rng, drawn),
               "extraAvailable": extra_seconds > 0, "extraTimes": 0, "extraScreenTime": extra_seconds,
               "maximumExtraTimes": MAXIMUM_EXTRA_TIMES if extra_seconds > 0 else 0,
               "maximumExtraMultiplier": MULTIPLIERS[-1][0],
               "totalPrizes": modes[drawn], "colorCode": "FF203040;FFFFFFFF", "background": 12}
    details.update(FAST_SHOW_MS if fast else SHOW_MS)
    return details


class JackpotSitAndGo(sng.SitAndGo):
    levels = LEVELS
    level_hands = LEVEL_HANDS

    def __init__(self, session, join, game, rules, rng):
        super().__init__(session, join, game, rules, rng)
        self.lottery = draw(rng, game["buyin_amount"], session.pace.fast, session.double.options.jackpot_extra_seconds)
        self.seating = dict(self.seating)
        greeting = dict(self.seating.get("greeting", {}))
        greeting.update({"lotteryactive": True, "lotteryrunning": 0, "lotteryDetails": self.lottery})
        self.seating["greeting"] = greeting
        self.shown_draw = False
        # The multipliers drawn: the first draw's, then one per extra.
        self.drawn = [MULTIPLIERS[self.lottery["eliminationOrder"][-1]][0]]
        self.offering = False
        self.offer_deadline = 0.0
        self.extra_answers = []

    def drawn_multiplier(self):
        return self.drawn[0]

    def prize_cents(self, place):
        for entry in self.lottery["totalPrizes"]["prizes"]:
            if entry["first"] <= place <= entry["last"]:
                return entry["prize"]["value"]
        return 0

    def before_hand(self):
        if not self.shown_draw:
            # The client stages the draw, and the offer after it, before the first hand.
            self.shown_draw = True
            self.settle_offer()
        super().before_hand()

    def after_hand(self):
        # Before a first hand's end of the game too: every game counts for the wheel.
        if self.hands_played == 1 and promotions.enabled(self.double):
            self.double.send_to_client(promotions.PROMOGAME_COMPONENT,
                                       jackpot_promotions.game_campaign_update(self.instance), self.client)
        return super().after_hand()

    def greet(self):
        # The offer is open from the greeting: the client may answer as soon as its draw's show ends.
        if self.lottery["extraAvailable"]:
            self.offering = True
            self.offer_deadline = (time.monotonic() + self.lottery["totalIntroTime"] / 1000.0 +
                                   self.lottery["extraScreenTime"] + OFFER_SLACK_S)
        return super().greet()

    def settle_offer(self):
        if not self.offering:
            self.pause(self.lottery["totalIntroTime"] / 1000.0)
            return
        self.wait_for(lambda action, _: action == "jpsngextra" and not self.offering, until=lambda: self.offer_deadline)
        self.offering = False

    def handle(self, action, params):
        if action != "jpsngextra":
            return super().handle(action, params)
        if not self.offering or time.monotonic() > self.offer_deadline:
            self.offering = False
            return self.refuse_extra("EXTRA_NOT_ALLOWED")
        if self.answer_extra(params):
            self.offering = False
        # Left to the offer's wait once it is settled.
        return self.offering

    def answer_extra(self, params):
        """Answers the client's choice at the offer; True once the offer is settled."""
        if params.get("extra") is not True:
            self.reply_extra("ok", None)
            return True
        if len(self.drawn) - 1 >= self.lottery["maximumExtraTimes"]:
            return self.refuse_extra("EXTRA_NOT_ALLOWED")
        refusal = self.pay_extra(params)
        if refusal:
            return self.refuse_extra(refusal)
        self.reply_extra("ok", None)
        self.draw_extra()
        return False

    def pay_extra(self, params):
        """Takes the extra's price at the buy-in; the error code when it cannot."""
        price = self.game["buyin_amount"]
        if params.get("buyInType") == "ticket":
            taken = isinstance(params.get("ticketId"), int) and self.session.take_ticket(params["ticketId"], price)
            return None if taken else "EXTRA_NOT_ALLOWED"
        if self.session.charge(price) is None:
            return "INSUFFICIENT_FUNDS"
        lobby_lists.push_balance(self.double, self.client)
        return None

    def draw_extra(self):
        drawn = drawn_mode(self.rng)
        self.drawn.append(MULTIPLIERS[drawn][0])
        details = dict(self.lottery)
        extra_times = len(self.drawn) - 1
        details.update({"eliminationOrder": elimination_order(self.rng, drawn), "extraTimes": extra_times,
                        "extraAvailable": extra_times < self.lottery["maximumExtraTimes"],
                        "totalPrizes": combined_prizes(self.game["buyin_amount"], self.drawn)})
        with self.lock:
            self.lottery = details
        self.send(self.table_address, ["notify", "tour"],
                  {"instance": self.instance, "tid": self.tid, "type": "jpsngextra", "lotteryDetails": details})
        # The client shows the draw, then offers again or shows the last one before the game.
        shown = details["totalIntroTime"] / 1000.0
        wait = shown + details["extraScreenTime"] + OFFER_SLACK_S if details["extraAvailable"] else shown + LAST_DRAW_S
        self.offer_deadline = time.monotonic() + wait

    def refuse_extra(self, code):
        self.reply_extra("error", code)
        return True

    def reply_extra(self, status, code):
        payload = {"instance": self.instance, "tid": self.tid}
        if code:
            payload["errorcode"] = code
        with self.lock:
            self.extra_answers.append(code or status)
        self.send(self.table_address, ["jpsngextra", status], payload)

    def snapshot(self):
        snapshot = super().snapshot()
        with self.lock:
            snapshot.update({"multiplier": self.drawn_multiplier(), "prizePool": self.lottery["totalPrizes"]["value"],
                             "extras": self.drawn[1:], "extraAnswers": list(self.extra_answers),
                             "offering": self.offering, "balance": self.session.balance})
        return snapshot
