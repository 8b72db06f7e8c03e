"""The operator double's hand replay endpoint.

Hooked into operatord.py with one call each from its configuration, its
HTTP serving and its control endpoints:

- the served configuration's "pokercapi" is the double's own address and
  "enableReplayerHandHistorySerializedData" is true, so a replayer asks the
  double for every hand it does not hold;
- POST "/poker/handhistory/gethandreplay" {"playerid", "tandutoken", "hid",
  "source"?, "locale"} answers the stored serialized hand of that "hid"
  ({"status": "ok", "hid", "hhjson"}); a token that is not the player's
  session token answers {"status": "error", "errorcode": "INVALID_TOKEN"},
  an unknown hand {"status": "error", "errorcode": "HAND_NOT_FOUND"};
- hand 31337 is stored from the start: a short six-seat Hold'em hand of
  cash game 101 in which the hero checks to a pair of queens; so are hand
  9001, the scripted cash table's, and hand 9301, the jackpot table's (of
  its first tournament, 890001), whose result dialog replays it;
- every hand the scripted cash table plays to its end (scripts/cash_table.jsonl
  and its seated form, hands 9001, 9002 ...) is stored again as hand 9001 is,
  under its own id, with the game joined and the time it ended, so that the hand-history
  listing finds it on the day it was played;
- POST /control/replay {"hid", "hand"} stores a hand (an "hhjson" object);
  {"hid", "status", "body"} makes that hand's request answer the HTTP status
  with the body as it is (a status 500, an error record, a body that is not
  JSON); {"hid", "hold": true} keeps that hand's requests unanswered until
  {"hid", "hold": false} (a reply still on its way), at most 30 s.
"""

import copy
import json
import threading

import double_clock

REPLAY_PATH = "/poker/handhistory/gethandreplay"

STORED_HAND = {
    "screenName": "u1",
    "game": {"gameId": 101, "seats": 6, "sb": 50, "bb": 100, "name": "Table 4711", "button": 1, "game": "holdem",
             "pot": 200, "rake": 0, "timestamp": 1767000000},
    "seats": [
        {"seat": 1, "screenName": "alice", "avatarId": 12, "stack": 10000},
        {"seat": 2, "screenName": "bob", "avatarId": 7, "stack": 10000},
        {"seat": 4, "screenName": "u1", "avatarId": 1, "stack": 10000},
    ],
    "actions": [
        {"action": "postsb", "screenName": "bob", "amount": 50},
        {"action": "postbb", "screenName": "u1", "amount": 100},
        {"action": "cards", "screenName": "alice"},
        {"action": "cards", "screenName": "bob", "visible": ["Qc", "Qd"]},
        {"action": "cards", "screenName": "u1", "hidden": ["Ah", "Kd"]},
        {"action": "street", "street": "preflop"},
        {"action": "fold", "screenName": "alice"},
        {"action": "call", "screenName": "bob", "amount": 50},
        {"action": "check", "screenName": "u1"},
        {"action": "street", "street": "flop", "cards": ["7c", "8d", "9h"]},
        {"action": "check", "screenName": "bob"},
        {"action": "check", "screenName": "u1"},
        {"action": "showdown"},
        {"action": "show", "screenName": "bob", "cards": ["Qc", "Qd"]},
        {"action": "win", "screenName": "bob", "amount": 200, "pot": 0},
    ],
}


# Hand 9001, the scripted cash table's hand (scripts/cash_table.jsonl) as the
# server keeps it: the hero in the big blind checks, bets 200 on the flop,
# checks the turn and the river and loses to bob's pair of queens. Written as
# the records are (dealer/history.py): seats and the button counted from 1, a
# bet as "raise", as the replayer reads them.
SCRIPTED_HAND = {
    "screenName": "hero",
    "game": {"gameId": 101, "seats": 6, "sb": 50, "bb": 100, "name": "Table 4711", "button": 1, "game": "holdem",
             "pot": 700, "rake": 0, "timestamp": 1767000000},
    "seats": [
        {"seat": 1, "screenName": "alice", "avatarId": 501, "stack": 10000},
        {"seat": 2, "screenName": "bob", "avatarId": 502, "stack": 10000},
        {"seat": 3, "screenName": "hero", "avatarId": 503, "stack": 10000},
    ],
    "actions": [
        {"action": "postsb", "screenName": "bob", "amount": 50},
        {"action": "postbb", "screenName": "hero", "amount": 100},
        {"action": "cards", "screenName": "alice"},
        {"action": "cards", "screenName": "bob", "visible": ["Qc", "Qd"]},
        {"action": "cards", "screenName": "hero", "hidden": ["Ah", "Kd"]},
        {"action": "street", "street": "preflop"},
        {"action": "call", "screenName": "alice", "amount": 100},
        {"action": "call", "screenName": "bob", "amount": 50},
        {"action": "check", "screenName": "hero"},
        {"action": "street", "street": "flop", "cards": ["7c", "8d", "9h"]},
        {"action": "check", "screenName": "bob"},
        {"action": "raise", "screenName": "hero", "amount": 200},
        {"action": "fold", "screenName": "alice"},
        {"action": "call", "screenName": "bob", "amount": 200},
        {"action": "street", "street": "turn", "cards": ["2s"]},
        {"action": "check", "screenName": "bob"},
        {"action": "check", "screenName": "hero"},
        {"action": "street", "street": "river", "cards": ["3c"]},
        {"action": "check", "screenName": "bob"},
        {"action": "check", "screenName": "hero"},
        {"action": "showdown"},
        {"action": "show", "screenName": "bob", "cards": ["Qc", "Qd"]},
        {"action": "win", "screenName": "bob", "amount": 700, "pot": 0},
    ],
}


# Hand 9301, the jackpot table's one hand (scripts/jackpot_table.jsonl) as the
# server keeps it: the three players of the first jackpot tournament go all
# in before the flop and the hero's aces win every chip, and with them the
# tournament.
JACKPOT_HAND = {
    "screenName": "hero",
    "game": {"tournamentType": "JPSNG", "tournamentId": 890001, "seats": 3, "sb": 10, "bb": 20,
             "name": "Jackpot Sit & Go", "button": 3, "game": "holdem", "pot": 1500, "rake": 0,
             "timestamp": 1767000000},
    "seats": [
        {"seat": 1, "screenName": "alice", "avatarId": 501, "stack": 500},
        {"seat": 2, "screenName": "bob", "avatarId": 502, "stack": 500},
        {"seat": 3, "screenName": "hero", "avatarId": 503, "stack": 500},
    ],
    "actions": [
        {"action": "postsb", "screenName": "alice", "amount": 10},
        {"action": "postbb", "screenName": "bob", "amount": 20},
        {"action": "cards", "screenName": "alice"},
        {"action": "cards", "screenName": "bob"},
        {"action": "cards", "screenName": "hero", "hidden": ["As", "Ad"]},
        {"action": "street", "street": "preflop"},
        {"action": "raise", "screenName": "hero", "amount": 500, "allIn": True},
        {"action": "call", "screenName": "alice", "amount": 490, "allIn": True},
        {"action": "call", "screenName": "bob", "amount": 480, "allIn": True},
        {"action": "street", "street": "flop", "cards": ["Kc", "7d", "2h"]},
        {"action": "street", "street": "turn", "cards": ["9s"]},
        {"action": "street", "street": "river", "cards": ["4c"]},
        {"action": "showdown"},
        {"action": "show", "screenName": "alice", "cards": ["Qh", "Qc"]},
        {"action": "show", "screenName": "bob", "cards": ["Jd", "Js"]},
        {"action": "show", "screenName": "hero", "cards": ["As", "Ad"]},
        {"action": "win", "screenName": "hero", "amount": 1500, "pot": 0},
    ],
}


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.hands = {31337: copy.deepcopy(STORED_HAND), 9001: copy.deepcopy(SCRIPTED_HAND),
                      9301: copy.deepcopy(JACKPOT_HAND)}
        self.answers = {}
        # Per held hand, the event its requests wait on.
        self.holds = {}


def state_of(double):
    with double.lock:
        if not hasattr(double, "replays"):
            double.replays = State()
        return double.replays


def keep_scripted_hand(double, hid, game):
    """Stores the scripted cash table's hand, ended now at cash game `game`, as hand `hid`."""
    hand = copy.deepcopy(SCRIPTED_HAND)
    hand["game"]["timestamp"] = int(double_clock.now())
    hand["game"]["gameId"] = game
    state = state_of(double)
    with state.lock:
        state.hands[hid] = hand


def extend_configuration(configuration, base):
    configuration["pokercapi"] = base
    configuration["enableReplayerHandHistorySerializedData"] = True


def reply(double, request):
    """(HTTP status, body bytes) for a replay request."""
    state = state_of(double)
    try:
        hid = int(request.get("hid"))
    except (TypeError, ValueError):
        hid = 0
    with state.lock:
        answer = state.answers.get(hid)
        hand = copy.deepcopy(state.hands.get(hid))
    if answer is not None:
        return answer
    player = request.get("playerid")
    if not player or double.tokens.get(player) != request.get("tandutoken"):
        return 200, json.dumps({"status": "error", "errorcode": "INVALID_TOKEN"}).encode()
    if hand is None:
        return 200, json.dumps({"status": "error", "errorcode": "HAND_NOT_FOUND"}).encode()
    return 200, json.dumps({"status": "ok", "hid": hid, "hhjson": hand}).encode()


HOLD_LIMIT_S = 30


def wait_while_held(double, request):
    state = state_of(double)
    try:
        hid = int(request.get("hid"))
    except (TypeError, ValueError):
        return
    with state.lock:
        held = state.holds.get(hid)
    if held is not None:
        held.wait(HOLD_LIMIT_S)


def serve(double, handler, method, path, body):
    """Answers the replay endpoint; False for other paths."""
    if method != "POST" or path != REPLAY_PATH:
        return False
    request = handler.json_body(body)
    wait_while_held(double, request)
    status, data = reply(double, request)
    handler.reply(status, data, "application/json")
    return True


def control(double, handler, method, name, body):
    """POST /control/replay; False for other names."""
    if method != "POST" or name != "replay":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    hid = int(request.get("hid", 0))
    with state.lock:
        if "hand" in request:
            state.hands[hid] = request["hand"]
            state.answers.pop(hid, None)
        if "status" in request:
            state.answers[hid] = (int(request["status"]), str(request.get("body", "")).encode())
        if request.get("hold") is True:
            state.holds.setdefault(hid, threading.Event())
        elif request.get("hold") is False and hid in state.holds:
            state.holds.pop(hid).set()
    handler.reply_json(200, {"ok": True})
    return True
