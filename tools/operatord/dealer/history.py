"""The dealt hands as the stored hand records the replayer asks for
("/poker/handhistory/gethandreplay", replays.py): the table, its seats
(numbered from 1) and every action in order, with the cards in upper-case
rank ("Ah", "Td") as the records write them."""

import double_clock

import replays


def card_text(card):
    return card[0].upper() + card[1]


class HandRecord:
    """One hand's record, filled in as the table plays it; stored at its end."""

    def __init__(self, hid, hero_name, game, rules, button, seats):
        """seats: {server seat: (name, avatar, stack)}."""
        self.hid = hid
        self.dealt = {}
        self.names = {seat: name for seat, (name, _, _) in seats.items()}
        self.record = {
            "screenName": hero_name,
            "game": {"gameId": game["id"], "seats": rules.seats, "sb": rules.small_blind, "bb": rules.big_blind,
                     "name": game["name"], "button": button + 1,
                     "game": "omaha" if rules.variant == 1 else "holdem", "pot": 0, "rake": 0,
                     "timestamp": int(double_clock.now())},
            "seats": [{"seat": seat + 1, "screenName": name, "avatarId": avatar, "stack": stack}
                      for seat, (name, avatar, stack) in sorted(seats.items())],
            "actions": [],
        }
        if game.get("tournament"):
            self.record["game"]["tournamentType"] = game.get("tournament_type", "SNG")
            self.record["game"]["tournamentId"] = game["tournament"]

    def add(self, action, seat=None, **values):
        entry = {"action": action}
        if seat is not None:
            entry["screenName"] = self.names[seat]
        entry.update(values)
        self.record["actions"].append(entry)

    def blind(self, kind, seat, amount, all_in):
        self.add(kind, seat, amount=amount, **({"allIn": True} if all_in else {}))

    def hole_cards(self, seat, hole, hero):
        self.add("cards", seat, **({"hidden": [card_text(c) for c in hole]} if hero else {}))
        self.dealt[seat] = self.record["actions"][-1]

    def street(self, name, cards=()):
        values = {"street": name}
        if cards:
            values["cards"] = [card_text(c) for c in cards]
        self.add("street", **values)

    def action(self, seat, action, added, all_in):
        """fold, check, call or a bet or raise (stored as "raise"), with the chips it added."""
        name = {"bet": "raise"}.get(action, action)
        values = {}
        if name in ("call", "raise"):
            values["amount"] = added
        if all_in:
            values["allIn"] = True
        self.add(name, seat, **values)

    def refund(self, seat, amount):
        self.add("moneyback", seat, amount=amount)

    def showdown(self, shown):
        """shown: {seat: hole cards}."""
        self.add("showdown")
        for seat, hole in sorted(shown.items()):
            # The replayer turns the cards of a seat that shows face up from the deal on.
            self.dealt[seat]["visible"] = [card_text(c) for c in hole]
            self.add("show", seat, cards=[card_text(c) for c in hole])

    def wins(self, winners, total, rake):
        for pot, paid in enumerate(winners):
            for seat, amount in paid:
                self.add("win", seat, amount=amount, pot=pot)
        self.record["game"]["pot"] = total
        self.record["game"]["rake"] = rake

    def store(self, double):
        state = replays.state_of(double)
        with state.lock:
            state.hands[self.hid] = self.record
