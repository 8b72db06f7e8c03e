"""The operator double's fast cash table: the cash table's script, for a
game of lobby_lists.CASH_GAMES with the fast cash flag, given the fast cash
format's server messages.

Hooked into cash_tables.seat with one call. The lines of the cash script
stay as they are, with these additions and edits:

- after the greeting's "hello"/"ok", from the table address: "lumora20"
  "xp" (level 2, 3 points of 10), a "topstack" of another game (which the
  table drops), "topstack" with a sensei holding 12000, "senseiupdate" with
  the hero not the sensei;
- once the hero has acted for the first time (after the script's first
  "expect" that follows the hand's "init"), the same "topstack" again: the
  level view reads the hero's stack against the top stack only when a fast
  cash message comes; before the hand the hero has none, and the lines
  before his first action come at once, ahead of the client's drain;
- a hand whose flop collects less than 4000 (40 big blinds of 1.00, the
  fast cash definition's big-pot threshold) gets the difference in its main
  pot from the flop on, in the pot that "finished" shows and in what its
  first winner wins and holds, so that the big-pot scene plays and every
  line after the flop shows that pot (the all-in hand's flop collects more:
  it stays as it is);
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
BIG_POT = 4000
HERO_SEAT = 2
# The fast cash avatars of levels 2 and 3 (the seat definition starts at 5000).
HERO_AVATAR = 5001
HERO_AVATAR_LEVELLED = 5002


def is_fast_cash(game):
    return any(row[0] == game and row[11] & FAST_CASH_FLAG for row in lobby_lists.CASH_GAMES)


def lumora20(instance, command, payload):
    body = {"tags": ["lumora20", command], "payLoad": dict(payload, instance=instance)}
    return {"from": "table", "body": body}


def top_stack(instance, game):
    return lumora20(instance, "topstack", {"gameid": game, "has_sensei": True, "topstack": 12000})


def greeting_messages(instance, game):
    return [lumora20(instance, "xp", {"level": 2, "count": 3, "levelUp": 10}),
            lumora20(instance, "topstack", {"gameid": game + 1, "has_sensei": True, "topstack": 99000}),
            top_stack(instance, game),
            lumora20(instance, "senseiupdate", {"sensei": False})]


def after_hand_messages(instance):
    return [lumora20(instance, "xp", {"level": 2, "count": 4, "levelUp": 10}),
            lumora20(instance, "xp", {"level": 3, "count": 0, "levelUp": 10})]


def tags_of(line):
    return (line.get("body") or {}).get("tags")


def state_of(line):
    """A hand line's table state ("c"), or None."""
    return (line.get("body") or {}).get("payLoad", {}).get("c") if line.get("from") == "hand" else None


def big_pot_extra(lines):
    """What the flop's collected main pot lacks of the big pot; 0 without a flop."""
    for line in lines:
        state = state_of(line)
        if state is not None and tags_of(line) == ["flop"]:
            collected = state[4][0][0] if state[4] else 0
            return max(0, BIG_POT - collected)
    return 0


def add_to_pot(state, data, tags, extra):
    """The extra in the line's main pot, and at "finished" in the pot it
    shows ("d": [[amount, rake], winners, [[[seat, won], ...], ...], ...])
    and in its first winner's win and stack."""
    if state[4]:
        state[4][0][0] += extra
    if tags != ["finished"] or not data:
        return
    data[0][0] += extra
    winners = data[2][0] if len(data) > 2 and data[2] else []
    if winners:
        winners[0][1] += extra
        state[2][winners[0][0]] += extra


def lines_for(join, lines):
    """The script lines to play for a join: the fast cash form for a fast cash game."""
    if not is_fast_cash(join["game"]):
        return lines
    instance = join["instance"]
    extra = big_pot_extra(lines)
    after_flop = False
    seated = False
    played = []
    for line in lines:
        tags = tags_of(line)
        if state_of(line) is not None:
            line = copy.deepcopy(line)
            state = line["body"]["payLoad"]["c"]
            state[14][HERO_SEAT] = HERO_AVATAR_LEVELLED if tags == ["finished"] else HERO_AVATAR
            after_flop = after_flop or tags == ["flop"]
            if after_flop and extra:
                add_to_pot(state, line["body"]["payLoad"].get("d"), tags, extra)
            after_flop = after_flop and tags != ["finished"]
        played.append(line)
        if tags == ["hello", "ok"]:
            played.extend(greeting_messages(instance, join["game"]))
        elif tags == ["init"] and line.get("from") == "hand":
            seated = True
        elif "expect" in line and seated:
            played.append(top_stack(instance, join["game"]))
            seated = False
        elif tags == ["finished"]:
            played.extend(after_hand_messages(instance))
    return played
