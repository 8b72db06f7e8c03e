"""The jackpot format's promotions at the test double, part of --promotions:

- the configuration's "promotionsService" gains "tridorapromo" (the launch
  promotion, its queue filters and a time-based nudge rule), "promogames"
  (the token wheel "tridora21") and "tridoboost" (the boost with the "neon"
  theme's textures drawn by tools/promoart); "promoBannersService" names the
  fixed banner, the launch banner (started by the login's
  "tridoraBannerOn") and the token wheel's banner, the fixed one as the
  fallback; "disableTridoraPromo" is false;
- the login reply carries "promoeligibility" windows around now for
  "tridorapromo" and "tridoboost" ("themeid": "neon") and the token value
  "tridoraBannerOn": true (with --jackpot-launch-timed, "tridorapromo"'s
  window also says "timebased": true);
- "getjpsngs" gains the jackpot queue 403 at 5.00, beside 402 (configure);
- with the player's first "getoptins" come the launch promotion (step mode,
  its active level the jackpot queue 401 of "getjpsngs", the jackpots of
  both 5.00 queues all hit, so that the launch page merges them into one
  row; with --jackpot-launch-timed time-based instead: the round of queue
  401 ends 1 h 30 min after the push, with a guaranteed multiplier of 2000,
  and the three-hour round of queue 402 follows, so that a cash table's launch
  countdown, shown in a round's last two hours, shows at once) and the token
  wheel's "promoInfo" (three tiers, the first with the jackpot page's queue
  306 and the queues 401 and 402), "promogameupdate" and "campaignUpdate";
- "promogames" also names the token-tier game "pokerflips" with its page's
  view keys, and the same three messages carry its data: three tiers (the
  third locked), three tokens in tier 0 and two in tier 1, today's limit at
  2 of 5 and 4 of 5, and the progress per kind of game.

- every jackpot game the double plays (jackpot_tables.py) brings the
  token wheel's "campaignUpdate" for that game, naming its instance: one
  step of the multiplier (hundredths, 5x to 8x), sent while the game runs.

Scripts: tests/data/promotions/tridorapromo.jsonl and tokenwheel.jsonl.
"""

import copy

import double_clock

import poker_flips_game
import sng_lobby
import tridora21_game

TOKEN_WHEEL = "tridora21"
FLIPS = "pokerflips"
OPTED_IN = ["tridorapromo", TOKEN_WHEEL, "tridoboost"]
# A second jackpot queue of 402's buy-in, listed while the promotions are on.
LAUNCH_QUEUE = sng_lobby.queue(403, 6, 0, sng_lobby.rules(500, 3, tournament_type="JPSNG", tags=("jackpot",),
                                                          level=120, stack=500))


# The time-based launch: the seconds the first round has left at the push,
# a round's length and how long before a round's end the tables count down.
TIMED_FIRST_ROUND_LEFT = 90 * 60
TIMED_ROUND = 3 * 3600
TIMED_NUDGE_BEFORE_END = 2 * 3600
TIMED_MULTIPLIER = 2000

# The token wheel's multipliers, in hundredths as the client reads them: the
# first look's 5x (two games, 2x and 3x), and a jackpot game's step of 3x on
# from there.
COLLECTED_BEFORE_GAME = 500
GAME_MULTIPLIER = 300


def add_arguments(parser):
    parser.add_argument("--jackpot-launch-timed", action="store_true",
                        help="with --promotions, the jackpot launch promotion runs time-based rounds instead of steps")


def timed(options):
    return bool(getattr(options, "jackpot_launch_timed", False))


def providers():
    """The hub's entries of the jackpot format's kinds."""
    return [
        {"id": "tridorapromo", "icon": "promo/tridora", "promoTitle": "Tridora launch", "statusMessages": [108700],
         "gamesAvailabilityFilters": {"jackpot": [{"available": True}]},
         "tableNudgesEligibility": {"timebased": [{"showBeforeEnd": TIMED_NUDGE_BEFORE_END}]}},
        {"id": "promogames", "icon": "promo/games", "langIdTitlePrefix": "promoGames.",
         "items": [{"id": TOKEN_WHEEL, "icon": "promotions/tridora21/wheel", "langIdPromoTitle": "tridora21.title",
                    "customDefData": {"providerItem": {"assets": {"textures": [
                        {"id": "promotions/tridora21/wheel", "file": "app:/assets/promotions/tridora21/wheel.png"},
                        {"id": "promotions/tridora21/token", "file": "app:/assets/promotions/tridora21/token.png"}]}},
                        "view": {"containerDefPrefix": "defTridora21PromoViewPage", "tierIcon": "lobby/promotionsIcon",
                                 "tierIconsColors": [4294954035, 4291611852, 4294950400]}}},
                   # The mini-games page: tier icons, the daily limit and three kinds of game.
                   {"id": FLIPS, "icon": "promo/games", "langIdPromoTitle": "promoGames.pokerflips.title",
                    "customDefData": {"view": {
                       "tierIcon": "lobby/promotionsIcon", "tierIconsColors": [4291611852, 4294950400, 4294954035],
                       "prefixLangId": "promoGames.pokerflips", "dailyProgressLangId": "promoGames.dailyLimit",
                       "tierGameTypeRowOrder": [[0], [2], [3]]}}}]},
        {"id": "tridoboost", "icon": "promo/boost", "promoTitle": "Tridora boost", "assets": {"textures": {"neon": [
            {"id": "promotions/tridoboost/neon/badge", "file": "app:/assets/promotions/tridoboost/neon/badge.png"},
            {"id": "promotions/tridoboost/neon/frame", "file": "app:/assets/promotions/tridoboost/neon/frame.png"}]}},
         # The promotions view's page: three boosted tiers and their texts.
         "customDefData": {"availableTiers": [1, 2, 3], "prefixLangIdInfoText": "tridoboost.tier.info",
                           "prefixLangIdGamesValue": "tridoboost.tier.games",
                           "prefixLangIdRewardValue": "tridoboost.tier.reward"}},
    ]


def banners_service():
    return {"skipProviderTypesWhenDataExists": [1], "providers": [
        {"id": "singleStatic"},
        {"id": "tridoraPromo", "promotionProviderId": "tridorapromo", "tokenKeyEnabled": "tridoraBannerOn"},
        {"id": TOKEN_WHEEL, "promotionProviderId": TOKEN_WHEEL},
    ]}


def configure(double):
    """Lists the launch promotion's second 5.00 queue in the "getjpsngs" answer."""
    with double.lock:
        games = double.payloads.setdefault("getjpsngs", {}).setdefault("games", [])
        games.append(copy.deepcopy(LAUNCH_QUEUE))


def extend_configuration(configuration):
    configuration["promotionsService"]["promotionProviders"].extend(providers())
    configuration["promoBannersService"] = banners_service()
    configuration["disableTridoraPromo"] = False


def extend_session(reply, window, options=None):
    reply["promoeligibility"]["tridorapromo"] = dict(window, timebased=True) if timed(options) else dict(window)
    reply["promoeligibility"]["tridoboost"] = dict(window, themeid="neon")
    reply["tokendata"]["tridoraBannerOn"] = True


def launch_push():
    """Step mode: the jackpots of queues 402 and 403 (one buy-in) hit, the active level at queue 401."""
    return {"nextRoundStarts": int(double_clock.now()) + 3600, "phases": [
        {"sngId": 402, "hitTime": int(double_clock.now()) - 600, "hitTournamentId": 9001},
        {"sngId": 403, "hitTime": int(double_clock.now()) - 300, "hitTournamentId": 9002},
        {"sngId": 401, "active": True, "tournamentsPlayed": 1, "maxRounds": 5},
    ]}


def timed_launch_push():
    """Time-based: queue 401's round, ending TIMED_FIRST_ROUND_LEFT from now, then queue 402's."""
    end = int(double_clock.now()) + TIMED_FIRST_ROUND_LEFT
    return {"phases": [
        {"sngId": 401, "startingTime": end - TIMED_ROUND, "endingTime": end, "active": True,
         "guaranteedMultiplier": TIMED_MULTIPLIER},
        {"sngId": 402, "startingTime": end, "endingTime": end + TIMED_ROUND},
    ]}


def token_wheel_pushes():
    """The wheel's three parts: tiers, tokens and the campaign with its attempts."""
    now = int(double_clock.now())
    return [
        ("promoInfo", {TOKEN_WHEEL: {"tiers": [{"tridoras": [306, 401, 402]}, {"tridoras": [402]}, {"sngs": [3001]}],
                                     "visibleStartingTime": now - 3600, "visibleEndingTime": now + 7 * 24 * 3600,
                                     "startingTime": now - 3600, "endingTime": now + 6 * 24 * 3600},
                       FLIPS: {"tiers": [{"cashgames": [101, 102], "sngs": [3001]}, {"cashgames": [103]}, {}],
                               "visibleStartingTime": now - 3600, "visibleEndingTime": now + 7 * 24 * 3600,
                               "startingTime": now - 3600, "endingTime": now + 6 * 24 * 3600}}),
        # The games' own logins answer these counts: the pages and the games agree.
        ("promogameupdate", {TOKEN_WHEEL: {"tokensAvailable": list(tridora21_game.TOKENS)},
                             FLIPS: {"tokensAvailable": list(poker_flips_game.TOKENS)}}),
        ("campaignUpdate", {TOKEN_WHEEL: {"progressStates": [{"tridoras": [1, 3]}, {}, {}],
                                          "customData": {"collectedMultiplier": COLLECTED_BEFORE_GAME,
                                                         "dailyAttempts": [1, 5],
                                                         "recentMultipliers": [200, 300]}},
                            FLIPS: {"progressStates": [{"paid": [2, 5], "flops": [1, 3], "sngs": [0, 2],
                                                        "tridoras": [1, 1]},
                                                       {"paid": [4, 5], "flops": [3, 4]}, {}]}}),
    ]


def game_campaign_update(instance):
    """The wheel's step for the jackpot game of that table instance."""
    return {"tags": ["campaignUpdate"], "payLoad": {TOKEN_WHEEL: {
        "progressStates": [{"tridoras": [2, 3]}, {}, {}],
        "customData": {"instance": instance, "startFrom": COLLECTED_BEFORE_GAME, "multiplier": GAME_MULTIPLIER,
                       "collectedMultiplier": COLLECTED_BEFORE_GAME + GAME_MULTIPLIER,
                       "bust": False, "winToken": -1, "dailyAttempts": [2, 5]}}}}


def bodies(options=None):
    """What the player's first look at the opt-ins brings, in order."""
    pushes = [{"tags": ["tridorapromo"], "payLoad": timed_launch_push() if timed(options) else launch_push()}]
    pushes.extend({"tags": [tag], "payLoad": payload} for tag, payload in token_wheel_pushes())
    return pushes
