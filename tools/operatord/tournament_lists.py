#!/usr/bin/env python3
"""Tournament lists of any size, shaped as the server's "tourupdates" files.

Each update is a "trnupdate" push whose payLoad is a multi-table tournament
record with the members the lobby's list reads. Run on its own it writes one
list as JSON:

    tournament_lists.py --count 5000 --updatetime 1767000000 > list.json
"""

import argparse
import json
import sys

GAMES = [("HoldEm", "NL"), ("HoldEm", "PL"), ("Omaha", "PL"), ("Omaha", "NL")]
GAME_NAMES = {"HoldEm": "Holdem", "Omaha": "Omaha"}
SPEEDS = [("", 600), ("turbo", 300), ("hyper", 180)]
STATUSES = ["REGISTERING", "REGISTERING", "LATE_REGISTRATION", "RUNNING", "ON_BREAK"]


def rebuy_rules(trid, buy_in):
    """Every seventh tournament has rebuys, every fourteenth an add-on too."""
    if trid % 7:
        return {}
    rules = {"rebuys": {"chips": 100 * 10000, "levels": 6, "cost": buy_in, "rebuyLimit": 2 if trid % 3 else 0}}
    if trid % 14 == 0:
        rules["addon"] = {"chips": 100 * 15000, "levels": 6, "cost": buy_in}
    return rules


def tournament_record(trid, base_time):
    """One tournament as a "trnupdate" payLoad carries it: money in cents, chips
    in hundredths of a chip, times in UTC seconds, level lengths in seconds."""
    game, limit = GAMES[trid % len(GAMES)]
    speed, level_length = SPEEDS[trid % len(SPEEDS)]
    buy_in = [100, 250, 500, 1000, 2500, 10000][trid % 6]
    start = base_time + 600 * (trid % 500)
    count = (trid * 7) % 300
    status = STATUSES[trid % len(STATUSES)]
    tags = [tag for tag in (speed, "bounty" if trid % 5 == 0 else "") if tag]
    if trid % 50 == 0:
        tags.append("featured")
    record = {
        "trid": trid,
        "templateId": 100 + trid % 40,
        "tname": "Tournament %d %s %s" % (trid, limit, GAME_NAMES[game]),
        "tournamentType": "MTT",
        "game": game,
        "type": limit,
        "time": start,
        "registrationOpens": base_time - 3600,
        "registrationCloses": start + 3600,
        "unregistrationCloses": start,
        "running": status in ("RUNNING", "ON_BREAK"),
        "tournamentStatus": status,
        "entryAllowed": True,
        "buyIn": buy_in,
        "fee": buy_in // 10,
        "currency": "EUR",
        "seats": [6, 9][trid % 2],
        "count": count,
        "maxPlayers": 1000,
        "prizePool": max(buy_in * count, buy_in * 100),
        "placesPaid": max(1, count // 7),
        "stack": 100 * 10000,
        "levelLength": level_length,
        "levelTimeUnits": "seconds",
        # About fifteen levels, and longer the more players there are.
        "durationEstimateSeconds": level_length * (15 + count // 30),
        "tournamentTags": tags,
    }
    if record["running"]:
        record.update({"playersleft": count * 2 // 3, "sb": 100 * 100, "bb": 100 * 200, "ante": 100 * 25})
    rules = rebuy_rules(trid, buy_in)
    if rules:
        record["rebuyRules"] = rules
    if "bounty" in tags:
        record["bounty"] = {"value": buy_in // 2}
        record["totalBountyPrizes"] = buy_in // 2 * count
    return record


def tournament_list(count, update_time, first_id=1000):
    """{"updatetime", "updates"} with `count` tournaments from `first_id` on."""
    updates = [{"tags": ["trnupdate", ""], "payLoad": tournament_record(first_id + index, int(update_time))}
               for index in range(count)]
    return {"updatetime": update_time, "updates": updates}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--updatetime", type=float, default=1767000000)
    parser.add_argument("--first-id", type=int, default=1000)
    options = parser.parse_args()
    json.dump(tournament_list(options.count, options.updatetime, options.first_id), sys.stdout)


if __name__ == "__main__":
    main()
