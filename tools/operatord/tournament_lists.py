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

GAMES = [("holdem", "NL"), ("holdem", "PL"), ("omaha", "PL"), ("omaha", "NL")]
SPEEDS = ["regular", "turbo", "hyper"]
STATUSES = ["REGISTERING", "REGISTERING", "LATE_REGISTRATION", "RUNNING", "ON_BREAK"]


def tournament_record(trid, base_time):
    """One tournament as a "trnupdate" payLoad carries it."""
    game, limit = GAMES[trid % len(GAMES)]
    buy_in = [100, 250, 500, 1000, 2500, 10000][trid % 6]
    start = base_time + 600 * (trid % 500)
    return {
        "trid": trid,
        "tname": "Tournament %d %s %s" % (trid, limit, game.capitalize()),
        "tournamentType": "MTT",
        "gameType": game,
        "limitType": limit,
        "time": start,
        "registrationOpens": base_time - 3600,
        "registrationCloses": start + 3600,
        "running": STATUSES[trid % len(STATUSES)] in ("RUNNING", "ON_BREAK"),
        "tournamentStatus": STATUSES[trid % len(STATUSES)],
        "entryAllowed": True,
        "buyIn": buy_in,
        "fee": buy_in // 10,
        "currency": "EUR",
        "seats": [6, 9][trid % 2],
        "registered": (trid * 7) % 300,
        "maxPlayers": 1000,
        "prizePool": buy_in * ((trid * 7) % 300),
        "guaranteed": buy_in * 100,
        "speed": SPEEDS[trid % len(SPEEDS)],
        "levelDuration": [600, 300, 180][trid % 3],
        "startingStack": 10000,
        "tournamentTags": ["featured"] if trid % 50 == 0 else [],
    }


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
