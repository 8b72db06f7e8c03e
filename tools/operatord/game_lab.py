"""The operator double's game lab: the lab component's two commands.

Served with --game-lab (and --showcase). The commands are accepted on any
component address (the client sends them to "labjid", lab@poker.localhost):

- "labgetavailabledata" {} answers ["labgetavailabledata", "ok"]
  {"loyaltyLevel"}: the player's game-lab level, 3 from the start.
- "labgetdata" {"dataCategory", "level"} answers ["labgetdata", "ok"]
  {"dataCategory", "level", "data"}: the statistics of that page
  (DATA below: every achievement level, the jackpot-format, the
  tournament and the fast-format pages, the seven hall-of-fame levels and
  the cash and jackpot school pages), an empty record for a page it does
  not know.
- POST /control/game-lab {"loyaltyLevel": n} sets the level and pushes the
  ["labgetavailabledata", "ok"] message to the client at once, as the
  server does when the player reaches a level; {"data": {category: {level:
  record}}} replaces records.

Every command is counted by the double's received records, so tests see
what the client asked and how often.
"""

import copy
import threading

LAB_COMPONENT = "lab@poker.localhost"

DATA = {
    "achievements": {
        1: {"handsPlayed": 2500, "clubRanges": [0, 1000, 5000, 20000, 100000],
            "playersInClub": [182000, 64100, 20950, 4120, 310]},
        2: {"formatsPlayed": [0.4, 0.25, 0.15, 0.15, 0.05], "yourFormatsPlayed": [1, 1, 0, 1, 0]},
        3: {"channelsPlayed": [0.5, 0.3, 0.2], "yourChannelsPlayed": [1, 0, 1]},
        4: {"dailyProgression": 35, "currentWeekDays": 3,
            "yourStreak": [[3, 4, 2], [5, 2, 1], [7, 1, 0]]},
        5: {"allInLuck": [[41, 37], [6, 4]]},
        6: {"clubRanges": [20, 50, 100, 200], "playersInClub": [5000, 1200, 300, 40], "yourBiggestStack": 120},
        7: {"maximumDays": [[380, 1788000000], [12, 1787400000], [3, "01.07.2026"]]},
    },
    "triDoraStats": {
        1: {"tournamentsPlayed": 64, "winnings": 15200, "multipliersPlayed": {"200": 40, "500": 20, "1000": 4},
            "latestGames": [200, -500, 1000, -200], "runningLotteryResults": [2.0, 4.5, 3.0, 7.5, 9.0],
            "lotteryExpectedResult": 6.0},
    },
    "mttStats": {
        2: {"tournamentsPlayed": 1250, "itmPercentage": 18, "winnings": 4525050, "bigFieldSuccess": [4, 1, 0, 2, 7],
            "yourStreak": 3, "allTimeWins": 6},
    },
    "lumora20": {
        1: {"usedAvatars": [1, 2, 3], "blackBelt": 4, "sensei": 5},
        2: {"biggestWin": [[150000, "RiverMara", "NLH 0.5/1", 1788000000, 9001]],
            "biggestWinBB": [[320, "RiverMara", "NLH 0.5/1", 1788000000, 9001]]},
    },
    # Hand ids name hands replays.py holds: 9001 (the scripted cash table's) and 31337.
    "hallOfFame": {
        1: {"topThree": [[1234567, "RiverMara", 1788000000, 31337], [560000, "NorthFold", 1787400000, 9001],
                         [125050, "Kite", 1786800000, 0]],
            "biggestWin": [1234567, 1788000000, 31337], "biggestMultiplier": [7.99, 1787400000, 9001]},
        2: {"biggestWin": [[1234567, "RiverMara", "NLH 1/2", 1788000000, 31337],
                           [560000, "NorthFold", "PLO 0.5/1", 1787400000, 9001]],
            "biggestWinBB": [[850, "Kite", "NLH 0.5/1", 1786800000, 9001]]},
        3: {"biggestWin": [[420000, "RiverMara", "NLH 1/2", 1788000000, 31337],
                           [310000, "NorthFold", "PLO 0.5/1", 1787400000, 9001],
                           [99000, "Kite", "NLH 0.5/1", 1786800000, 0]]},
        4: {"royalFlush": [[["Ah", "Kh", "Qh", "Jh", "Th"], 15000, "you", 0, "NLH 1/2", 1786000000, 31337],
                           [["As", "Ks", "Qs", "Js", "Ts"], 240000, "RiverMara", 0, "NLH 1/2", 1788000000, 31337],
                           [["Ad", "Kd", "Qd", "Jd", "Td"], 5000, "Kite", 1, "Jackpot", 1787400000, 9001]]},
        5: {"worstBadBeat": [[["Ah", "As"], "NorthFold"], [["7c", "2d"], "Kite"], 9001],
            "yourWorst": [[["Kh", "Ks"], "NLH 1/2"], 0, 31337, 1787000000]},
        6: {"yourPosition": ["you", 1520, 48], "topThree": [["RiverMara", 982400, 1], ["NorthFold", 877000, 2],
                                                           ["Kite", 501300, 3]]},
        7: {"topThree": [["RiverMara", 41], ["NorthFold", 33], ["Kite", 28]], "yourStreak": 6},
    },
    "schoolCashTexas": {
        3: [[22, 12], [18, 9], [0, 0]],
        4: [[35, 20], [30, 0], [0, 40], [3, 12]],
        5: [[60, 25], [55, 30], [0, 0]],
        6: [[3, 4], [2, 3], [0, 0], [0, [5, 3, 7, 9]]],
    },
    "schoolTriDora": {
        3: [[40, 15], [30, 10], [0, 0]],
        4: [[10, 5], [0, 0], [0, 0]],
        5: [[0, 0], [0, 0], [25, 25]],
        6: [[0, 0], [0, 0], [50, 50]],
    },
}


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.loyalty_level = 3
        self.data = copy.deepcopy(DATA)


def add_arguments(parser):
    parser.add_argument("--game-lab", action="store_true",
                        help="answer the game lab's level and statistics commands")


def _enabled(double):
    return bool(getattr(double.options, "game_lab", False) or getattr(double.options, "showcase", False))


def _state(double):
    with double.lock:
        if not hasattr(double, "game_lab"):
            double.game_lab = State()
        return double.game_lab


def _level_of(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return 0


def answer_command(double, component, client, command):
    """Answers "labgetavailabledata" and "labgetdata"; False for any other command."""
    action = command.get("action")
    if action not in ("labgetavailabledata", "labgetdata") or not _enabled(double):
        return False
    state = _state(double)
    params = command.get("params") or {}
    with state.lock:
        if action == "labgetavailabledata":
            payload = {"loyaltyLevel": state.loyalty_level}
        else:
            category = params.get("dataCategory", "")
            level = _level_of(params.get("level"))
            payload = {"dataCategory": category, "level": level,
                       "data": copy.deepcopy(state.data.get(category, {}).get(level, {}))}
    double.components.send_body(component, client, {"tags": [action, "ok"], "payLoad": payload})
    return True


def control(double, handler, method, name, body):
    """POST /control/game-lab {"loyaltyLevel"?, "data"?}; False for other endpoints."""
    if name != "game-lab" or method != "POST":
        return False
    request = handler.json_body(body)
    state = _state(double)
    with state.lock:
        for category, levels in (request.get("data") or {}).items():
            for level, record in levels.items():
                state.data.setdefault(category, {})[_level_of(level)] = record
        pushed = "loyaltyLevel" in request
        if pushed:
            state.loyalty_level = _level_of(request["loyaltyLevel"])
        level = state.loyalty_level
    if pushed:
        double.send_to_client(LAB_COMPONENT, {"tags": ["labgetavailabledata", "ok"], "payLoad": {"loyaltyLevel": level}})
    handler.reply_json(200, {"ok": True, "loyaltyLevel": level})
    return True
