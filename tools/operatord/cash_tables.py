"""The operator double's cash tables: a seat for every "jointables".

Hooked into operatord.py with one call each from its arguments, its command
answers and its control endpoints:

- "jointables" {"games": [id], "instance"} at "cgctrljid" for a game of
  lobby_lists.CASH_GAMES gets its usual "ok", then from the table address
  one "notify"/"queue" {"instance", "games": [[id, 2, 1]]} (two players in
  the queue, one seat of three taken: the waiting screen counts 2 and 2);
- after `--cash-seat-delay` seconds (2; the waiting screen stays up that
  long) the table script is played for that join: scripts/cash_table.jsonl
  (the greeting with "refid", the one-step offer, the client's "onestep",
  the scripted hand, "leave"; replays.py keeps each hand played to its end)
  or, with `--cash-buyin seated`,
  scripts/cash_table_seated.jsonl (no offer: the hand's "init" seats the
  hero) or, with `--cash-buyin allin`, scripts/fast_cash_all_in.jsonl (seated
  as that one; alice and bob all in before the flop, the hero's call puts
  him all in too, the flop's deal situation 2 starts the fast cash table's
  big all-in scene, "aie" per street, bob wins at "finished", then
  "tupdate"). In the script, "$instance" and "$game" stand for the join's
  instance and game id;
- with `--cash-hands N` (or {"hands": N} at /control/cash-table) the
  script's hand, from the hand's "init" to its "finished", is played N
  times in a row at the one table, hand ids 9001, 9002 ..., each after the
  first `--cash-hand-pause` seconds (4) after the previous "finished", the
  pause a server leaves for the showdown to be read;
- with `--cash-think S` the first opponent to act in each hand takes S
  seconds over it (his turn's "pturn" comes, his "act" S seconds later),
  so that his turn timer runs while the table waits;
- POST /control/cash-table {"hold": true} keeps the next joins waiting
  until {"seat": true} plays their scripts; {"hold": false} plays them at
  the delay again. {"buyin": "offer"|"seated"} switches the script;
- "jointables" with an empty "games" (leaving the waiting list) or for
  another game only gets its "ok";
- with `--dealer` (dealer/hooks.py) the seat is a dealer table's in place of
  the script, for every cash game but the fast cash one.
"""

import json
import os
import threading

import fast_cash_tables
import lobby_lists
import replays
from dealer import hooks as dealer

HERE = os.path.dirname(os.path.abspath(__file__))
CASH_CONTROL = "cgctrl@poker.localhost"
TABLE_ADDRESS = "table-4711@poker.localhost"
SCRIPTS = {"offer": os.path.join(HERE, "scripts", "cash_table.jsonl"),
           "seated": os.path.join(HERE, "scripts", "cash_table_seated.jsonl"),
           "allin": os.path.join(HERE, "scripts", "fast_cash_all_in.jsonl")}
# The scripts whose hand is replays.SCRIPTED_HAND.
SCRIPTED_HAND_SCRIPTS = ("offer", "seated")
# Queue counts of the one "notify"/"queue": players queued, seats taken.
QUEUED = 2
TAKEN = 1
# The hand id of the scripts' hand; repeated hands count on from it.
FIRST_HAND = 9001


class State:
    def __init__(self, options):
        self.lock = threading.Lock()
        self.hold = False
        self.held = []
        self.buyin = options.cash_buyin
        self.delay = options.cash_seat_delay
        self.hands = options.cash_hands
        self.pause = options.cash_hand_pause
        self.think = options.cash_think


def state_of(double):
    with double.lock:
        if not hasattr(double, "cash_tables"):
            double.cash_tables = State(double.options)
        return double.cash_tables


def add_arguments(parser):
    parser.add_argument("--cash-buyin", choices=sorted(SCRIPTS), default="offer",
                        help="how the scripted cash table seats the hero")
    parser.add_argument("--cash-seat-delay", type=float, default=2.0,
                        help="seconds between the queue notice and the greeting")
    parser.add_argument("--cash-hands", type=int, default=1,
                        help="how many hands the scripted cash table plays in a row")
    parser.add_argument("--cash-hand-pause", type=float, default=4.0,
                        help="seconds between a hand's end and the next hand")
    parser.add_argument("--cash-think", type=float, default=0.0,
                        help="seconds the first opponent to act in each hand takes over his turn")


def substitute(value, names):
    """The script value with "$instance" and "$game" replaced, at any depth."""
    if isinstance(value, str):
        return names.get(value, value)
    if isinstance(value, list):
        return [substitute(element, names) for element in value]
    if isinstance(value, dict):
        return {key: substitute(element, names) for key, element in value.items()}
    return value


def script_lines(buyin, instance, game):
    with open(SCRIPTS[buyin], encoding="utf-8") as script:
        lines = [json.loads(line) for line in script if line.strip()]
    return substitute(lines, {"$instance": instance, "$game": game})


def is_hand_line(line, tag):
    body = line.get("body") or {}
    return line.get("from") == "hand" and (body.get("tags") or [None])[0] == tag


def with_hand_id(value, hand):
    """The value with every "hid" replaced by the hand id, at any depth."""
    if isinstance(value, list):
        return [with_hand_id(element, hand) for element in value]
    if isinstance(value, dict):
        return {key: hand if key == "hid" else with_hand_id(element, hand) for key, element in value.items()}
    return value


def repeat_hand(lines, hands, pause):
    """The script with its hand (its "init" to its last "finished") played `hands` times."""
    starts = [i for i, line in enumerate(lines) if is_hand_line(line, "init")]
    ends = [i for i, line in enumerate(lines) if is_hand_line(line, "finished")]
    if hands <= 1 or not starts or not ends or ends[-1] < starts[0]:
        return lines
    first, last = starts[0], ends[-1] + 1
    hand = lines[first:last]
    repeated = list(hand)
    for number in range(1, hands):
        repeated.append({"pause": pause})
        repeated.extend(with_hand_id(hand, FIRST_HAND + number))
    return lines[:first] + repeated + lines[last:]


def with_thinking(lines, seconds):
    """The script with a pause after the first opponent's turn of each hand."""
    if seconds <= 0:
        return lines
    thought = []
    waiting = False
    for line in lines:
        thought.append(line)
        if is_hand_line(line, "init"):
            waiting = True
        if not waiting or not is_hand_line(line, "pturn"):
            continue
        payload = line["body"].get("payLoad") or {}
        hero = (payload.get("p") or [None, None])[1]
        if (payload.get("d") or [None])[0] != hero:
            thought.append({"pause": seconds})
            waiting = False
    return thought


def keeping_hands(double, lines, game):
    """The script with each hand of `game` stored by the double once its "finished" is sent."""
    kept = []
    for line in lines:
        if is_hand_line(line, "finished"):
            hid = line["body"]["payLoad"]["hid"]
            line = dict(line, then=lambda hid=hid: replays.keep_scripted_hand(double, hid, game))
        kept.append(line)
    return kept


def seat(double, join):
    if dealer.deals(double, join["game"]):
        dealer.seat(double, join)
        return
    state = state_of(double)
    with state.lock:
        buyin, hands, pause, think = state.buyin, state.hands, state.pause, state.think
    lines = repeat_hand(script_lines(buyin, join["instance"], join["game"]), hands, pause)
    if buyin in SCRIPTED_HAND_SCRIPTS:
        lines = keeping_hands(double, lines, join["game"])
    double.play_lines(fast_cash_tables.lines_for(join, with_thinking(lines, think)))


def on_command(double, component, client, command):
    """Starts the queue and the table for a join; the double still answers "ok"."""
    if component != CASH_CONTROL or command["action"] != "jointables":
        return
    params = command.get("params") or {}
    games = params.get("games") or []
    instance = params.get("instance")
    known = {row[0] for row in lobby_lists.CASH_GAMES}
    if len(games) != 1 or games[0] not in known or not isinstance(instance, str):
        return
    join = {"instance": instance, "game": games[0], "client": client}
    double.send_to_client(TABLE_ADDRESS, {"tags": ["notify", "queue"],
                                          "payLoad": {"instance": instance, "games": [[games[0], QUEUED, TAKEN]]}},
                          client)
    state = state_of(double)
    with state.lock:
        if state.hold:
            state.held.append(join)
            return
        delay = state.delay
    threading.Timer(delay, seat, (double, join)).start()


def control(double, handler, method, name, body):
    """POST /control/cash-table; False for other names."""
    if method != "POST" or name != "cash-table":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    released = []
    with state.lock:
        if request.get("buyin") in SCRIPTS:
            state.buyin = request["buyin"]
        if isinstance(request.get("hands"), int) and request["hands"] >= 1:
            state.hands = request["hands"]
        if "hold" in request:
            state.hold = bool(request["hold"])
        if request.get("seat") or not state.hold:
            released, state.held = state.held, []
    for join in released:
        seat(double, join)
    handler.reply_json(200, {"ok": True, "seated": len(released)})
    return True
