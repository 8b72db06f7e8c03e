"""The operator double's sit-and-go lobby: what it answers to "getsngs" and
"gettourtickets" until a test sets its own payLoad with /control/payload.

Hooked into operatord.py by merging DEFAULT_PAYLOADS into the double's own.

The queues are shaped like the server's: "sngid", "playing", "queued" at the
top, the queue's rules under "rules". They cover what the sit-and-go page
shows and leaves out: three Hold'em 6-seat queues listed out of buy-in order
(one with 3 of 6 players queued), a 9-seat queue, an Omaha queue and a
jackpot ("JPSNG") queue. One ticket fits the 2.00 queues' buy-in and tags, another fits no queue.
"""


def rules(buy_in, seats, game="HoldEm", tournament_type="SNG", tags=("sng", "regular"), level=180,
          units="seconds", stack=1500, prizes=None):
    return {
        "buyIn": buy_in, "minimumPlayers": seats, "game": game, "tournamentType": tournament_type,
        "tournamentTags": list(tags), "levelLength": level, "levelTimeUnits": units, "stack": stack,
        "tournamentName": "%s %d" % (game, buy_in), "type": "SNG",
        "prizes": prizes if prizes is not None else [
            {"first": 1, "prize": {"description": "65% of the prize pool"}},
            {"first": 2, "prize": {"description": "35% of the prize pool"}},
        ],
    }


def queue(sng_id, playing, queued, queue_rules):
    return {"sngid": sng_id, "playing": playing, "queued": queued, "rules": queue_rules}


GAMES = [
    queue(301, 12, 1, rules(500, 6)),
    queue(302, 30, 3, rules(100, 6, level=5, units="minutes")),
    queue(303, 18, 0, rules(200, 6, level=60, prizes=[{"first": 1, "prize": {"description": "Winner takes all"}}])),
    queue(304, 9, 4, rules(200, 9, level=150)),
    queue(305, 6, 2, rules(300, 6, game="Omaha")),
    queue(306, 3, 1, rules(100, 3, tournament_type="JPSNG", tags=("jackpot",))),
]

# [id, name, expires, amount, {"trnids", "tags"}, status, created], as the server lists them.
TICKETS = [
    [7001, "Sit-and-go 2.00", 4102444800, 200, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1767000000],
    [7002, "Freeroll pass", 4102444800, 500, {"trnids": [], "tags": ["freeroll"]}, "active", 1767000000],
]

DEFAULT_PAYLOADS = {
    "getsngs": {"games": GAMES},
    "gettourtickets": {"tourtickets": TICKETS},
}
