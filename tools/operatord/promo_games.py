"""The operator double's promotion-game component: the games' requests and
their replies.

Served with --promo-games (and --showcase); --promo-games implies
--promotions. The client addresses the component through the login reply's
"promogamejid" (promogame@poker.localhost); commands to other components are
not this module's. Requests are {"action", "params"}, params carrying
"gameId". Every reply is {"tags": [action, "ok" | "error"], "payLoad": {...}}
with "payLoad"."gameId", so the client hands it to the running game:

- "login" answers the game's tiers: "tokensAvailable" and "prizes" (one
  count per tier) and "restoreState" when one is kept for the game.
- "play" {"tier"} spends a token of the tier: "tier", "tokensAvailable" and
  "result" (the forced outcome when one is queued, else "win"); an error
  when the tier holds no token.
- "cashout" {"tier"} answers "tier".
- "setRestoreState" {"tier", "restoreState"} keeps the text for the game's
  next login (an empty text is refused); "finishGame" forgets it.
- "addForcedOutcome" {"forcedOutcomes"} queues outcomes for the next plays.
- "penalty" plays the penalty shoot-out's ladder rounds instead
  (penalty_game.py); it honours no forced outcome.
- "ragstoriches" plays rags to riches's ladder rounds instead
  (rags_to_riches_game.py); it honours no forced outcome.
- "bonustime" plays the bonus-time card pick's granted rounds instead
  (bonus_time_game.py).
- "tridora21" spins the token wheel instead (tridora21_game.py): tokens
  [2, 1, 0], six prizes a tier, scripted results.
- "pokerflips" and "lumoraflips" deal the poker flips' whole hands instead
  (poker_flips_game.py): scripted outcomes, cash-outs, unfinished rounds.

POST /control/promo-games changes what the double does:
{"refuse": [action, ...]} answers those actions with an error,
{"withhold": [action, ...]} answers them not at all (the client's time-out
runs), {"games": {gameId: {"tokensAvailable": [..], "prizes": [..]}}} sets
a game's tiers, {"penalty": {"shots": [...], "rounds": {...}}} scripts the
penalty's shots and unfinished rounds, {"bonustime": {"rounds": [...],
"outcomes": [...]}} grants bonus-time rounds and scripts their outcomes,
{"tridora21": {"results": [...], "rounds": {...}}} the wheel's,
{"pokerflips": {"hands": [...], "rounds": {...}}} the flips',
{"ragstoriches": {"picks": [...], "rounds": {...}}} rags to riches's picks; it answers
the state: the games, the kept restore states and the requests received.
"""

import copy
import threading

import bonus_time_game
import penalty_game
import poker_flips_game
import rags_to_riches_game
import tridora21_game

PROMO_COMPONENT = "promogame@poker.localhost"
ACTIONS = ("login", "play", "cashout", "setRestoreState", "finishGame", "addForcedOutcome")
DEFAULT_GAME = {"tokensAvailable": [3, 1, 0], "prizes": [4, 4, 4]}
# The test game and the games that come with the client, each with the
# default tiers until a control request sets others.
GAMES = ("testgame", "tridora21", "penalty", "pokerflips", "lumoraflips", "ragstoriches")


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.games = {game: copy.deepcopy(DEFAULT_GAME) for game in GAMES}
        self.restore_states = {}
        self.forced = {}
        self.refused = set()
        self.withheld = set()
        self.received = []
        self.penalty = penalty_game.PenaltyState()
        self.bonus_time = bonus_time_game.BonusTimeState()
        self.games["tridora21"]["tokensAvailable"] = list(tridora21_game.TOKENS)
        self.tridora21 = tridora21_game.Tridora21State()
        self.poker_flips = poker_flips_game.PokerFlipsState()
        for game in ("pokerflips", "lumoraflips"):
            self.games[game]["tokensAvailable"] = list(poker_flips_game.TOKENS)
        self.rags = rags_to_riches_game.RagsToRichesState()


def add_arguments(parser):
    parser.add_argument("--promo-games", action="store_true",
                        help="answer the promotion games' requests (implies --promotions)")


def apply_implied(options):
    """--promo-games brings the promotions the games are opened from."""
    if getattr(options, "promo_games", False):
        options.promotions = True


def _enabled(double):
    return bool(getattr(double.options, "promo_games", False) or getattr(double.options, "showcase", False))


def _state(double):
    with double.lock:
        if not hasattr(double, "promo_games"):
            double.promo_games = State()
        return double.promo_games


def _int(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return -1


def _reply(state, action, game_id, params):
    """The status and payLoad of one request; the state's lock is held."""
    game = state.games.setdefault(game_id, copy.deepcopy(DEFAULT_GAME))
    payload = {"gameId": game_id}
    if game_id == "penalty":
        return _penalty_reply(state, action, game, payload, params)
    if game_id == "bonustime":
        return _bonus_time_reply(state.bonus_time, action, payload, params)
    if game_id == "tridora21":
        return _tridora21_reply(state, action, game, payload, params)
    if game_id in ("pokerflips", "lumoraflips"):
        return _poker_flips_reply(state, action, game_id, game, payload, params)
    if game_id == "ragstoriches":
        return _rags_reply(state, action, game, payload, params)
    if action == "login":
        payload.update(copy.deepcopy(game))
        if game_id in state.restore_states:
            payload["restoreState"] = state.restore_states[game_id]
        return "ok", payload
    tier = _int(params.get("tier"))
    tokens = game["tokensAvailable"]
    if action == "play":
        if not 0 <= tier < len(tokens) or tokens[tier] <= 0:
            return "error", payload
        tokens[tier] -= 1
        queued = state.forced.get(game_id) or []
        payload.update({"tier": tier, "tokensAvailable": list(tokens), "prizes": list(game["prizes"]),
                        "result": queued.pop(0) if queued else "win"})
        return "ok", payload
    if action == "cashout":
        payload["tier"] = tier
        return "ok", payload
    if action == "setRestoreState":
        text = params.get("restoreState")
        if not isinstance(text, str) or not text:
            return "error", payload
        state.restore_states[game_id] = text
        return "ok", payload
    if action == "finishGame":
        state.restore_states.pop(game_id, None)
        return "ok", payload
    outcomes = params.get("forcedOutcomes")
    if not isinstance(outcomes, list):
        return "error", payload
    state.forced.setdefault(game_id, []).extend(copy.deepcopy(outcomes))
    return "ok", payload


def _penalty_reply(state, action, game, payload, params):
    """The penalty's own replies (penalty_game.py); the state's lock is held."""
    tier = _int(params.get("tier"))
    if action == "login":
        payload.update(penalty_game.login_payload(game, state.penalty))
        return "ok", payload
    if action == "play":
        status, shot = penalty_game.play(game, state.penalty, tier, _int(params.get("target")),
                                         params.get("restoreState"))
        payload.update(shot)
        return status, payload
    if action == "setRestoreState":
        penalty_game.set_restore_state(state.penalty, tier, params.get("restoreState"))
    elif action == "finishGame":
        penalty_game.finish(state.penalty, tier)
    elif action == "addForcedOutcome":
        return "error", payload
    return "ok", payload


def _rags_reply(state, action, game, payload, params):
    """Rags to riches's own replies (rags_to_riches_game.py); the state's lock is held."""
    tier = _int(params.get("tier"))
    if action == "login":
        payload.update(rags_to_riches_game.login_payload(game, state.rags))
    elif action == "play":
        target = _int(params.get("target")) if "target" in params else -1
        status, pick = rags_to_riches_game.play(game, state.rags, tier, target, params.get("restoreState"))
        payload.update(pick)
        return status, payload
    elif action == "setRestoreState":
        rags_to_riches_game.set_restore_state(state.rags, tier, params.get("restoreState"))
    elif action == "finishGame":
        rags_to_riches_game.finish(state.rags, tier)
    elif action == "addForcedOutcome":
        return "error", payload
    return "ok", payload


def _bonus_time_reply(bonus_time, action, payload, params):
    """Bonus time's own replies (bonus_time_game.py); the state's lock is held."""
    token = params.get("token")
    if action == "login":
        payload.update(bonus_time_game.login_payload(bonus_time, token))
        return "ok", payload
    if action == "play":
        status, members = bonus_time_game.play(bonus_time, token, _int(params.get("target")))
        payload.update(members)
        return status, payload
    if action == "setRestoreState":
        return bonus_time_game.set_restore_state(bonus_time, token, params.get("restoreState")), payload
    if action == "finishGame":
        return bonus_time_game.finish(bonus_time, token), payload
    return "error", payload
def _tridora21_reply(state, action, game, payload, params):
    """The token wheel's own replies (tridora21_game.py); the state's lock is held."""
    tier = _int(params.get("tier"))
    if action == "login":
        payload.update(tridora21_game.login_payload(game, state.tridora21))
        return "ok", payload
    if action == "play":
        status, spin = tridora21_game.play(game, state.tridora21, tier, params.get("restoreState"))
        payload.update(spin)
        return status, payload
    if action == "setRestoreState":
        tridora21_game.set_restore_state(state.tridora21, tier, params.get("restoreState"))
    elif action == "finishGame":
        tridora21_game.finish(state.tridora21, tier)
    elif action in ("addForcedOutcome", "cashout"):
        return "error", payload
    return "ok", payload


def _poker_flips_reply(state, action, game_id, game, payload, params):
    """The poker flips' own replies (poker_flips_game.py); the state's lock is held."""
    flips = state.poker_flips
    tier = _int(params.get("tier"))
    members = {}
    status = "ok"
    if action == "login":
        members = poker_flips_game.login_payload(game_id, game, flips)
    elif action == "play":
        status, members = poker_flips_game.play(game_id, game, flips, tier, params.get("restoreState"))
    elif action == "cashout":
        status, members = poker_flips_game.cashout(game_id, flips, tier)
    elif action == "setRestoreState":
        poker_flips_game.set_restore_state(game_id, flips, tier, params.get("restoreState"))
    elif action == "finishGame":
        poker_flips_game.finish(game_id, flips, tier)
    else:
        status = "error"
    payload.update(members)
    return status, payload


# The penalty's entry on the promotions view's mini-games page, its tiers'
# kinds of game and the messages that fill its rows.
PENALTY_ITEM = {"id": "penalty", "icon": "promo/games", "langIdPromoTitle": "promoGames.penalty.title",
                "customDefData": {"view": {
    "tierIcon": "lobby/promotionsIcon", "tierIconsColors": [4291611852, 4294950400, 4294954035],
    "prefixLangId": "promoGames.penalty", "dailyProgressLangId": "promoGames.dailyLimit",
    "tierGameTypeRowOrder": [[0], [2], [3]]}}}


# Poker flips' row, unless the jackpot promotions list it already.
POKER_FLIPS_ITEM = {"id": "pokerflips", "icon": "promo/games", "promoTitle": "Poker flips", "customDefData": {
    "view": {"tierIcon": "lobby/promotionsIcon", "tierIconsColors": [4291611852, 4294950400, 4294954035],
             "prefixLangId": "promoGames.pokerflips", "dailyProgressLangId": "promoGames.dailyLimit",
             "tierGameTypeRowOrder": [[0], [2], [3]]}}}


# Rags to riches's entry beside them.
RAGS_ITEM = {"id": "ragstoriches", "icon": "promo/games", "langIdPromoTitle": "promoGames.ragstoriches.title",
             "customDefData": {"view": {
    "tierIcon": "lobby/promotionsIcon", "tierIconsColors": [4291611852, 4294950400, 4294954035],
    "prefixLangId": "promoGames.pokerflips", "dailyProgressLangId": "promoGames.dailyLimit",
    "tierGameTypeRowOrder": [[0], [2], [3]]}}}


def extend_configuration(double, configuration):
    """With the games served, the mini-games page lists the penalty, poker flips and rags to
    riches too (the jackpot promotions push the flips' tiers, tokens and progress)."""
    if not _enabled(double):
        return
    for provider in configuration.get("promotionsService", {}).get("promotionProviders", []):
        if provider.get("id") == "promogames":
            items = provider.setdefault("items", [])
            items.append(copy.deepcopy(PENALTY_ITEM))
            if not any(item.get("id") == "pokerflips" for item in items):
                items.append(copy.deepcopy(POKER_FLIPS_ITEM))
            items.append(copy.deepcopy(RAGS_ITEM))


def pushes(double, now):
    """The penalty's campaign, tokens and progress, as the promotions bring them."""
    if not _enabled(double):
        return []
    tokens = list(_state(double).games["penalty"]["tokensAvailable"])
    rags_tokens = list(_state(double).games["ragstoriches"]["tokensAvailable"])
    return [
        {"tags": ["promoInfo"], "payLoad": {"penalty": {
            "tiers": [{"cashgames": [101, 102], "sngs": [3001]}, {"cashgames": [103]}, {}],
            "visibleStartingTime": now - 3600, "visibleEndingTime": now + 7 * 24 * 3600,
            "startingTime": now - 3600, "endingTime": now + 6 * 24 * 3600}}},
        {"tags": ["promogameupdate"], "payLoad": {"penalty": {"tokensAvailable": tokens}}},
        {"tags": ["campaignUpdate"], "payLoad": {"penalty": {"progressStates": [
            {"paid": [1, 5], "flops": [2, 3]}, {"paid": [3, 5]}, {}]}}},
        {"tags": ["promoInfo"], "payLoad": {"ragstoriches": {
            "tiers": [{"cashgames": [101]}, {"cashgames": [102]}, {"sngs": [3001]}],
            "visibleStartingTime": now - 3600, "visibleEndingTime": now + 7 * 24 * 3600,
            "startingTime": now - 3600, "endingTime": now + 6 * 24 * 3600}}},
        {"tags": ["promogameupdate"], "payLoad": {"ragstoriches": {"tokensAvailable": rags_tokens}}},
    ]


def answer_command(double, component, client, command):
    action = command.get("action")
    if action not in ACTIONS or component.split("/")[0] != PROMO_COMPONENT or not _enabled(double):
        return False
    params = command.get("params") if isinstance(command.get("params"), dict) else {}
    game_id = params.get("gameId") if isinstance(params.get("gameId"), str) else ""
    state = _state(double)
    with state.lock:
        state.received.append({"action": action, "params": copy.deepcopy(params)})
        if action in state.withheld:
            return True
        status, payload = _reply(state, action, game_id, params)
        if action in state.refused:
            status = "error"
    double.components.send_body(component, client, {"tags": [action, status], "payLoad": payload})
    return True


def control(double, handler, method, name, body):
    if name != "promo-games" or method != "POST":
        return False
    request = handler.json_body(body)
    state = _state(double)
    with state.lock:
        if "refuse" in request:
            state.refused = set(request.get("refuse") or [])
        if "withhold" in request:
            state.withheld = set(request.get("withhold") or [])
        penalty_game.control(state.penalty, request.get("penalty") or {})
        bonus_time_game.control(state.bonus_time, request.get("bonustime") or {})
        tridora21_game.control(state.tridora21, request.get("tridora21") or {})
        poker_flips_game.control(state.poker_flips, request.get("pokerflips") or {})
        rags_to_riches_game.control(state.rags, request.get("ragstoriches") or {})
        for game_id, tiers in (request.get("games") or {}).items():
            state.games[game_id] = {"tokensAvailable": list(tiers.get("tokensAvailable", [])),
                                    "prizes": list(tiers.get("prizes", []))}
        answer = {"ok": True, "games": copy.deepcopy(state.games), "restoreStates": dict(state.restore_states),
                  "received": copy.deepcopy(state.received), "bonusTimeRounds": list(state.bonus_time.rounds)}
    handler.reply_json(200, answer)
    return True
