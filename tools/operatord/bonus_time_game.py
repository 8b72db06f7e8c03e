"""Bonus time as the double's promotion-game component plays it.

The player holds one round per granted token, three of them to begin with. A login names the round it
opens ("token"): the payLoad is that round, granted on the spot when the
double did not know the token (the jackpot table's instance), and "refresh"
lists every other granted round, each with the restore state the client last
set. "play" {"token", "target"} decides the round only then: the outcome
comes from the script a control request sets ("win" or "lose", in order; a
win when it is empty), the prize won goes round the round's prizes, and every
selection card's face is dealt after the pick, the picked one showing the
prize won or the losing face 0. A played round keeps "play" as its restore
state, so a login replays its result. "finishGame" {"token"} forgets the
round.

Control (inside POST /control/promo-games): {"bonustime": {"rounds":
[token, ...], "outcomes": [...], "timeDecision": seconds, "forget": [token,
...]}} grants rounds (a token already granted is left as it is), queues
outcomes, gives every round not yet played, and those granted later, that
many seconds to pick (1 to 3600), and forgets the rounds named, as if they
were finished (a run that wants the player's last round).
"""

import copy

DECISION_SECONDS = 60
SELECTION_CARDS = 6
# (prizeId, cardId): the prize's text and the art of its card.
PRIZES = [[1, 1], [2, 2], [3, 3]]
LOSING_FACE = 0
SHOWCASE_TOKENS = ("bt-1", "bt-2", "bt-3")


class BonusTimeState:
    def __init__(self):
        # token -> round, in the order they were granted.
        self.rounds = {}
        self.outcomes = []
        self.plays = 0
        self.decision_seconds = DECISION_SECONDS
        grant(self, SHOWCASE_TOKENS)


def grant(state, tokens):
    for token in tokens:
        if isinstance(token, str) and token and token not in state.rounds:
            state.rounds[token] = {"token": token, "timeDecision": state.decision_seconds,
                                   "maxPlayerCards": SELECTION_CARDS, "prizes": copy.deepcopy(PRIZES),
                                   "ended": False}


def login_payload(state, token):
    """The payLoad members of a login: the named round and the others."""
    members = {}
    if isinstance(token, str) and token:
        grant(state, [token])
        members.update(copy.deepcopy(state.rounds[token]))
    members["refresh"] = [copy.deepcopy(round_) for other, round_ in state.rounds.items() if other != token]
    return members


def play(state, token, target):
    """The status and the payLoad members of one pick."""
    round_ = state.rounds.get(token)
    if round_ is None or round_["ended"] or not 0 <= target < round_["maxPlayerCards"]:
        return "error", {}
    outcome = state.outcomes.pop(0) if state.outcomes else "win"
    prizes = round_["prizes"]
    won = outcome == "win" and bool(prizes)
    win_index = state.plays % len(prizes) if won else -1
    state.plays += 1
    # The other cards show the prizes the player did not take.
    faces = [prizes[card % len(prizes)][1] if prizes else LOSING_FACE for card in range(round_["maxPlayerCards"])]
    faces[target] = prizes[win_index][1] if won else LOSING_FACE
    round_.update({"target": target, "winPrizeIndex": win_index, "revealCards": faces,
                   "result": "win" if won else "lose", "ended": True, "restoreState": "play"})
    return "ok", {key: copy.deepcopy(round_[key])
                  for key in ("token", "target", "winPrizeIndex", "revealCards", "result", "ended")}


def set_restore_state(state, token, text):
    round_ = state.rounds.get(token)
    if round_ is None or round_["ended"] or not isinstance(text, str) or not text:
        return "error"
    round_["restoreState"] = text
    return "ok"


def finish(state, token):
    return "ok" if state.rounds.pop(token, None) is not None else "error"


def control(state, request):
    seconds = request.get("timeDecision")
    if isinstance(seconds, int) and not isinstance(seconds, bool) and 1 <= seconds <= 3600:
        state.decision_seconds = seconds
        for round_ in state.rounds.values():
            if not round_["ended"]:
                round_["timeDecision"] = seconds
    grant(state, request.get("rounds") or [])
    for token in request.get("forget") or []:
        if isinstance(token, str):
            state.rounds.pop(token, None)
    state.outcomes.extend(request.get("outcomes") or [])
