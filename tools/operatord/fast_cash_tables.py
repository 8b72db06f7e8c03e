"""The operator double's fast cash table: the cash table's script, for a
game of lobby_lists.CASH_GAMES with the fast cash flag, given the fast cash
format's server messages.

Hooked into cash_tables.seat with one call. The lines of the cash script
stay as they are, with these additions and edits:

- after the greeting's "hello"/"ok", from the table address: "lumora20"
  "xp" (level 2, 3 points of 10), a "topstack" of another game (which the
  table drops), "topstack" with a sensei holding 12000, "senseiupdate" with
  the hero not the sensei;
- the flop's collected pot becomes 4000 (40 big blinds of 1.00, the fast
  cash definition's big-pot threshold), so that the big-pot scene plays;
- the hero's avatar is the fast cash avatar of level 2 (5001) through the
  hand and that of level 3 (5002) from "finished" on, so that the hero's
  seat plays its level-up as the hand ends;
- after the hand's "finished": "xp" 2 -> 4 points, then level 3 with 0
  points (the bar fills before the level changes).
"""

import copy

import lobby_lists

FAST_CASH_FLAG = 4
TABLE_ADDRESS = "table-4711@poker.localhost"
BIG_POT = [[4000, 0]]
HERO_SEAT = 2
# The fast cash avatars of levels 2 and 3 (the seat definition starts at 5000).
HERO_AVATAR = 5001
HERO_AVATAR_LEVELLED = 5002


def is_fast_cash(game):
    return any(row[0] == game and row[11] & FAST_CASH_FLAG for row in lobby_lists.CASH_GAMES)


def lumora20(instance, command, payload):
    body = {"tags": ["lumora20", command], "payLoad": dict(payload, instance=instance)}
    return {"from": "table", "body": body}


def greeting_messages(instance, game):
    return [lumora20(instance, "xp", {"level": 2, "count": 3, "levelUp": 10}),
            lumora20(instance, "topstack", {"gameid": game + 1, "has_sensei": True, "topstack": 99000}),
            lumora20(instance, "topstack", {"gameid": game, "has_sensei": True, "topstack": 12000}),
            lumora20(instance, "senseiupdate", {"sensei": False})]


def after_hand_messages(instance):
    return [lumora20(instance, "xp", {"level": 2, "count": 4, "levelUp": 10}),
            lumora20(instance, "xp", {"level": 3, "count": 0, "levelUp": 10})]


def lines_for(join, lines):
    """The script lines to play for a join: the fast cash form for a fast cash game."""
    if not is_fast_cash(join["game"]):
        return lines
    instance = join["instance"]
    played = []
    for line in lines:
        tags = (line.get("body") or {}).get("tags")
        state = (line.get("body") or {}).get("payLoad", {}).get("c") if line.get("from") == "hand" else None
        if state is not None:
            line = copy.deepcopy(line)
            state = line["body"]["payLoad"]["c"]
            state[14][HERO_SEAT] = HERO_AVATAR_LEVELLED if tags == ["finished"] else HERO_AVATAR
            if tags == ["flop"]:
                state[4] = BIG_POT
        played.append(line)
        if tags == ["hello", "ok"]:
            played.extend(greeting_messages(instance, join["game"]))
        elif tags == ["finished"]:
            played.extend(after_hand_messages(instance))
    return played
