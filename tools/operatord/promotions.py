"""The promotions at the test double: the hub's configuration and the
player's opt-ins, off unless --promotions (or --showcase) switches them on,
so that the other runs keep the double's plain answers.

With them on:

- the served configuration's "promotionsService" names one provider per
  kind the client builds: a virtual promotion ("weekendRace"), "besthands",
  "leaderboard", "bingopromo" and "bonustime", each with the change message
  of its data table under "statusMessages", and the message ids on which the
  hub asks for the bonus information again
  ("listenNotifyMessageToRequestOptIns": the user settings' change);
- the login reply carries "promoeligibility" windows around now for the
  virtual promotion, "besthand", "bingopromo" and "bonustime", and in
  "tokendata" "promopriority" and "bonusoptout": false (a bool turns the
  client's opt-in handling on);
- "getoptins" at "achjid" first pushes "bingopromo" (two tiers around now:
  the cash games 100-103 with a board and two collected cards, and a
  sit-and-go) and, from "promogamejid", the
  "bonustime" bonus (theme "Winter", two of five games played, one
  unfinished, the jackpot games 7001, 7002 and 306 eligible), then answers the opt-in state
  below; "selectoptin"
  moves its category between "optableIn" and "optedIn" and confirms it;
  "getbingopromohistory" answers one past board (seven with --bingo-history
  or --showcase); "verifytokenstatus" at
  "promogamejid" answers {"instance", "token"}, or ["verifytokenstatus",
  "error"] {"instance"} for an instance that begins with "error";
- POST /poker/token/getnlbonusinfo (under "pokercapi", the double's own
  address) answers {"status": "ok", "bonusoptout", "newbonusblock"} from the
  state; POST /control/promotions {...} merges into the state:
  "optedIn", "optableIn", "reOptableIn", "bonusoptout", "newbonusblock" and
  "bonusInfo": "ok", "500", "malformed" or "slow" (held until
  POST /control/promotions {"release": true}), and "bannerReply";
- GET /bo/banners (the configuration's "bannerserver", which the banner
  service's "pokerBODefined" provider asks) answers the back-office banner
  reply tests/data/promotions/banners/<bannerReply>.json, "{base}" in it
  replaced by the double's address ("carousel" by default: three banners,
  one per lobby category; "schedule": dates, hours, week days and
  jurisdictions), or fails with status 500 or 304 for those two values;
- GET /bo/banner-images/<name>.png serves that picture of the same folder,
  "jackpot_news" failing with 500 on its first request; GET /bo/banner-page
  is the page the cash banner's "clickurl" opens.

- the configuration also names "dailyspecials" (its day textures, the
  asset set's nudges file, the event's leaderboard prefix), and
  "getdailyspecials" at "statusjid" answers a week whose today (UTC) is a
  cash event on cash game 101, starting later today, with the next week too
  when asked for {"weeks": 1} (the client asks so on a Sunday); the
  "getcashgames" answer flags game 101 as a daily special's game (flag 2),
  so that the cash page counts down to the event's start on it;
  POST /control/promotions {"dailySpecialsNudge": true} pushes such a reply
  whose event starts in 30 minutes and 3 seconds, so that the nudge the
  asset set's schedule shows 30 minutes before the start is due 3 s later.

- the configuration also names "sportspredictor" (with its page's
  configuration record in "customDefData"); each "getoptins"
  pushes it "promoInfo" with one campaign visible from then on for a week
  (POST /control/promotions {"sportsPredictorVisibleIn": 60} makes it
  visible only 60 s later, for the provider's wait on a coming campaign);
  "getcampaigns", "getLeg" and "setLeg" at "promogamejid" answer its two
  legs, five events per leg and the saved predictions, and "setLeg" of
  leg 1 the error "LEG_CLOSED"; with --sports-predictions (and --showcase)
  the legs of sports_predictions.py, events in every state.
- the login reply's "loyalty" is "newloyalty" (the loyalty programme the
  table's badge follows), and "getnewloyalty" at "achjid" answers level 2
  of four with 1050 points between the thresholds 600 and 1500 (the badge's
  bar half full), with the levels' multipliers and step prizes; with
  --loyalty-view "newloyalty" is also opt-in-able, so that the loyalty view
  offers joining and its button's "selectoptin" moves it (not with
  --showcase, where the offer would hide the dashboard's loyalty widget).
- the configuration's "promoPackageService" holds two touching packages,
  the first around now with two promotions, the overlay's properties
  under "lobbyOverlay" (the asset set's package pictures) and the lobby
  button's under "lobbyActionButton" (its click opens the overlay).

- the mission campaigns of mission_campaigns.py: the team collector and the
  Christmas calendar.
- the prize drop's entry names its drop animation ("customDefData"
  "tableDefaultAnimationAssets", the table's skeleton in a group of its own),
  which the prize drop loads while a cash table is open.

Its scripts are tests/data/promotions/*.jsonl.
"""

import copy
import json
import os
import threading
import time

import double_clock
import jackpot_promotions
import cup_promotion
import leaderboards
import mission_campaigns
import promo_games
import sports_predictions
import virtual_promotions

DEFAULT_STATE = {
    "enabled": False,
    "optedIn": ["weekendRace", "bingopromo"] + jackpot_promotions.OPTED_IN,
    "optableIn": ["besthand", "bonustime"],
    "reOptableIn": [],
    "bonusoptout": False,
    "newbonusblock": False,
    "bonusInfo": "ok",
    "bannerReply": "carousel",
    # Seconds from now to the start of today's daily special; 0 starts it
    # halfway to the day's end.
    "dailySpecialsStartIn": 0,
    "sportsPredictorVisibleIn": 0,
    # Kept once the server has pushed it, so that later answers agree.
    "teamPhaseDone": False,
    # The banner pictures asked for so far, in order.
    "bannerImagesServed": [],
}
# --daily-specials-soon: the page's countdown reads 01:00 at first sight.
DAILY_SPECIALS_SOON = 59 * 60 + 30
PROMOGAME_COMPONENT = "promogame@poker.localhost"
# The player's place in the loyalty programme: level 2, half way to level 3,
# with the levels' multipliers and step prizes (position in percent of the
# level, [description, icon]) and the next reset on 1 January 2027.
LOYALTY = {"loyaltyLevel": 2, "loyaltyLevelRetained": 2, "currentStep": 1, "points": 1050, "paidPoints": 0,
           "pointsValueMultiplier": 1, "yearlyPoints": 4200, "pointMultiplier": 1.25, "resets": 1798761600,
           "rewards": {"loyaltyLevels": [
               {"levelUpPoints": 600, "pointMultiplier": 1,
                "stepPrizes": [[50, [["10 free spins", 1]]], [100, [["Bronze chest", 4]]]]},
               {"levelUpPoints": 1500, "pointMultiplier": 1.25,
                "stepPrizes": [[25, [["Ticket 5", 2]]], [50, [["Spin bonus", 3]]], [75, [["Ticket 10", 2]]],
                               [100, [["Silver chest", 4]]]]},
               {"levelUpPoints": 3000, "pointMultiplier": 2,
                "stepPrizes": [[20, [["Ticket 20", 2]]], [40, [["Free spins", 1]]], [60, [["Spin bonus", 3]]],
                               [80, [["Ticket 50", 2]]], [100, [["Gold chest", 4]]]]},
               {"levelUpPoints": 6000, "pointMultiplier": 3, "stepPrizes": [[100, [["Diamond chest", 4]]]]}]}}
BANNER_SERVER_PATH = "/bo/banners"
BANNER_IMAGES_PATH = "/bo/banner-images/"
BANNER_PAGE_PATH = "/bo/banner-page"
# Its first request fails: the client's banner page asks for it again.
FAILING_BANNER_IMAGE = "jackpot_news.png"
# The lobby's package button posts it; the lobby then shows the package overlay.
PACKAGE_BUTTON_CLICKED = 210545
BANNER_REPLIES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                              "tests", "data", "promotions", "banners")


class State:
    def __init__(self, enabled):
        self.lock = threading.Lock()
        self.values = copy.deepcopy(DEFAULT_STATE)
        self.values["enabled"] = enabled
        self.values["loyalty"] = copy.deepcopy(LOYALTY)
        self.released = threading.Event()


def add_arguments(parser):
    parser.add_argument("--promotions", action="store_true",
                        help="the configuration and the login carry the promotions of the hub's kinds")
    parser.add_argument("--loyalty-view", action="store_true",
                        help="with --promotions, the loyalty programme is offered for opting in")
    virtual_promotions.add_arguments(parser)
    mission_campaigns.add_arguments(parser)
    cup_promotion.add_arguments(parser)
    leaderboards.add_arguments(parser)
    parser.add_argument("--bingo-history", action="store_true",
                        help="with --promotions, seven past bingo boards (also with --showcase)")
    sports_predictions.add_arguments(parser)
    jackpot_promotions.add_arguments(parser)
    parser.add_argument("--daily-specials-soon", action="store_true",
                        help="with --promotions, today's daily special starts 59 min 30 s after the login")


def _state(double):
    with double.lock:
        if not hasattr(double, "promotions"):
            options = double.options
            enabled = getattr(options, "promotions", False) or getattr(options, "showcase", False)
            double.promotions = State(enabled)
            # Not with --showcase: an offered programme hides the dashboard's loyalty widget.
            if getattr(options, "loyalty_view", False):
                double.promotions.values["optableIn"].append("newloyalty")
            if getattr(options, "daily_specials_soon", False) or getattr(options, "showcase", False):
                double.promotions.values["dailySpecialsStartIn"] = DAILY_SPECIALS_SOON
            if leaderboards.showcase(options):
                double.promotions.values["optableIn"].append(leaderboards.SPRINT_OPT_IN)
        return double.promotions


def bingo_history_shown(double):
    options = double.options
    return bool(getattr(options, "bingo_history", False) or getattr(options, "showcase", False))


def enabled(double):
    state = _state(double)
    with state.lock:
        return state.values["enabled"]


def configure(double):
    """Puts the promotions' queues into the double's answers when they are on."""
    if enabled(double):
        jackpot_promotions.configure(double)


def extend_configuration(double, configuration, base=None):
    """Adds the hub's section to the served configuration."""
    if not enabled(double):
        return
    if base is not None:
        configuration["bannerserver"] = base + BANNER_SERVER_PATH
    configuration["promotionsService"] = {
        "listenNotifyMessageToRequestOptIns": [108694],
        "promotionProviders": [
            {"id": "weekendRace", "icon": "promo/weekend", "virtual": True, "promoTitle": "Weekend race",
             "promoTitleNonMonetary": "Weekend race for points"},
            {"id": "besthands", "icon": "promo/besthands", "promoTitle": "Best hands", "statusMessages": [108711]},
            {"id": "leaderboard", "icon": "promo/leaderboard", "promoTitle": "Leaderboards",
             "statusMessages": [108706], "subscribeUpdateListMessages": [], "unsubscribeUpdateListMessages": [],
             "customDefData": LEADERBOARDS_PAGE},
            {"id": "bingopromo", "icon": "promo/bingo", "promoTitle": "Poker bingo", "statusMessages": [108740],
             "customDefData": {"pageConfigurationDefId": "bingoPromoViewConfiguration"}},
            {"id": "prizedrop", "icon": "promo/prizedrop", "promoTitle": "Prize drop", "statusMessages": [108712],
             "customDefData": PRIZE_DROP_ANIMATION},
            {"id": "bonustime", "icon": "promo/bonustime", "langIdPromoTitle": "promo.bonustime.title.%s",
             # The promotions view's page of the kind.
             "customDefData": {"pageConfigurationDefId": "bonusTimePromoViewConfiguration"}},
            DAILY_SPECIALS_PROVIDER,
            SPORTS_PREDICTOR_PROVIDER,
        ],
    }
    if virtual_promotions.enabled(double.options):
        configuration["promotionsService"]["promotionProviders"].extend(virtual_promotions.providers())
    jackpot_promotions.extend_configuration(configuration)
    promo_games.extend_configuration(double, configuration)
    mission_campaigns.extend_configuration(configuration, double.options)
    cup_promotion.extend_configuration(configuration, double.options)
    configuration["promoPackageService"] = promo_packages()
    configuration["promoBannersService"]["providers"].append(
        {"id": "pokerBODefined", "tridoraPromoBannerProviderId": "tridoraPromo",
         "bannersHttpRequestExtraParams": {"site": "lobby"}})


DAY = 24 * 3600
PRIZE_DROP_ANIMATION_GROUP = "prizeDropAnimation"
# The drop animation a cash table asks the prize drop to load while it runs
# (tools/promoart/draw_prize_drop.py's skeleton), in a group of its own that
# the promotion's end unloads.
PRIZE_DROP_ANIMATION = {"assetsGroupName": PRIZE_DROP_ANIMATION_GROUP, "tableDefaultAnimationAssets": {
    "textures": [{"id": "promotions/prizeDropAnimation", "file": "app:/assets/table/prizedrop/drop.png",
                  "smoothing": True, "group": PRIZE_DROP_ANIMATION_GROUP}],
    "memoryFiles": [
        {"id": "promotions/prizeDropAnimationAtlas", "file": "app:/assets/table/prizedrop/drop.atlas",
         "group": PRIZE_DROP_ANIMATION_GROUP},
        {"id": "promotions/prizeDropAnimationSkeleton", "file": "app:/assets/table/prizedrop/drop.json",
         "group": PRIZE_DROP_ANIMATION_GROUP}]}}


def promo_packages():
    """Two touching packages: one around now, with the overlay's properties and
    two promotions, and the next one, which starts where the first ends (the
    client keeps only the first: touching ranges overlap)."""
    now = int(double_clock.now())
    start = now - 3 * DAY
    end = now + 7 * DAY
    assets = "app:/assets/lobby/"
    overlay = {
        "textureImageBackground": "lobby/promoPackageBackground", "textureImageHeader": "lobby/promoPackageHeader",
        "textTextFieldHeader": "Winter package",
        "scaleFactorItemNormal": 1.0, "scaleFactorItemSelected": 1.1, "localZOrderNormal": 0,
        "localZOrderSelected": 5, "timeTweenItemSelect": 200,
        "textItemStatusComing": "SOON", "textItemStatusLive": "LIVE", "textItemStatusFinished": "OVER",
        "timelineScaleDateTextRemoveOverlapDaysValue": 1, "timelineUnitDaysValue": 1,
        "assets": {"groupName": "promoPackageOverlay", "delayAssetsUnloading": 3, "textures": {
            "all": [{"id": "lobby/promoPackageBackground", "file": assets + "promo_package_background.png"},
                    {"id": "lobby/promoPackageHeader", "file": assets + "promo_package_header.png"},
                    {"id": "lobby/promoPackageWhite", "file": assets + "promo_package_white.png"}],
            "desktop": [{"id": "lobby/promoBountyLandscape", "file": assets + "promo_package_banner_bounty_landscape.png"},
                        {"id": "lobby/promoFreerollLandscape",
                         "file": assets + "promo_package_banner_freeroll_landscape.png"}]}},
    }
    # The lobby's package button: it opens the overlay, in gold, lighter under the pointer.
    button = {"messageClickNormalState": PACKAGE_BUTTON_CLICKED, "colorNormalState": 4294954035,
              "colorHoverNormalState": 4294967295, "childrenSetup": {"colorUpdateObjs": [["0"]]}}
    return {"packages": [
        {"start": start, "end": end, "lobbyOverlay": overlay, "lobbyActionButton": button, "items": [
            {"start": now - DAY, "end": now + 4 * DAY, "lobbyOverlay": {
                "bannerTexturePrefix": "lobby/promoBounty", "textTextFieldTitle": "Bounty week",
                "colorDecoration": 4280453375,
                "textTextFieldDescription": "A bounty on every head",
                "textDetailsInfo": ["Knock players out.", "Prizes daily."]}},
            {"lobbyOverlay": {
                "bannerTexturePrefix": "lobby/promoFreeroll", "textTextFieldTitle": "Freerolls",
                "colorDecoration": 4294940160,
                "textTextFieldDescription": "Free entries", "textDetailsInfo": ["One free entry a day."]}}]},
        {"start": end, "end": end + 7 * DAY, "items": [{"lobbyOverlay": {"textTextFieldTitle": "Next week"}}]},
    ]}


def extend_session(double, reply):
    """Adds the promotions' windows and keys to a login reply."""
    if not enabled(double):
        return
    now = int(double_clock.now())
    window = {"start": now - 3600, "stop": now + 7 * 24 * 3600}
    reply["promoeligibility"].update({key: dict(window) for key in ("weekendRace", "besthand", "bingopromo",
                                                                     "bonustime", "sportspredictor", "prizedrop")})
    state = _state(double)
    with state.lock:
        reply["tokendata"]["bonusoptout"] = state.values["bonusoptout"]
        reply["tokendata"]["newbonusblock"] = state.values["newbonusblock"]
    reply["tokendata"]["promopriority"].update({"weekendRace": 5, "besthand": 10})
    reply["loyalty"] = "newloyalty"
    if virtual_promotions.enabled(double.options):
        reply["promoeligibility"].update(virtual_promotions.eligibility(now))
    jackpot_promotions.extend_session(reply, window, double.options)
    mission_campaigns.extend_session(reply, window, double.options)
    cup_promotion.extend_session(reply, double.options)


def best_hands_pushes(now):
    """The current period's leads: Texas and Omaha, the period ending in 1 h 2 min 5 s."""
    period = {"periodStart": now - 3600, "periodEnd": now + 3725}
    return [
        {"tags": ["besthandspromo"], "payLoad": dict(period, campaignType="texasHighHand", lead={
            "handName": "Four of a kind", "leaders": ["Lucky Ann"], "winningHand": ["AS", "AD", "AH", "AC", "KD"]})},
        {"tags": ["besthandspromo"], "payLoad": dict(period, campaignType="omahaHighHand", lead={
            "handName": "Straight flush", "leaders": ["Bob"], "winningHand": ["9h", "8h", "7h", "6h", "5h"]})},
    ]


def prize_drop_push(now):
    """Today's prize drop (UTC): tier 0 with 3 of 5 prizes dropped, tier 1 with all 5 won."""
    day = time.strftime("%Y-%m-%d", time.gmtime(now))
    return {"tags": ["notify", "pdbutton"], "payLoad": {"date": day, "tiers": {
        "0": {"awards": [3, 5], "games": [100, 101], "hrgames": "NL Hold'em 0.10/0.20", "hrprize": "50.00"},
        "1": {"awards": [5, 5], "games": [102], "hrgames": "PL Omaha 1/2", "hrprize": "500.00"}}}}


def bingo_push():
    """Two bingo tiers around now: the double's cash games and its sit-and-go."""
    now = int(double_clock.now())
    return {"startingTime": now - 3600, "endingTime": now + 7 * 24 * 3600, "tiers": [
        {"boardId": 101, "maxhands": 50, "dailycap": 3, "board": ["As", "Kd", "Qh", "Jc", "Ts", "9d", "8h", "7c", "6s"],
         "cashgames": [100, 101, 102, 103], "patterns": [{"pattern": 7, "prize": [{"type": 2, "value": "500"}]},
                                                         {"pattern": 273, "prize": [{"type": 2, "value": "2000"}]}]},
        {"boardId": 102, "maxhands": 20, "dailycap": 2, "sngs": [3001]},
        # The first board's state: the ace and the queen collected, 12 hands played.
    ], "update": {"tiers": [{"activeBoard": 1, "handsPlayed": 12, "collectedCards": 5, "timestamp": now}]}}


def bingo_history(now, seven=False):
    """One past board of the first tier, every card collected, its first pattern's prize won;
    with `seven` (--bingo-history) seven boards of both tiers, newest first: collected
    masks 5 (cards 0 and 2) and others, a mapped prize type 2 and an unmapped type 7, a
    board without prizes and an expired one."""
    board = ["2c", "3d", "4h", "5s", "6c", "7d", "8h", "9s", "Tc"]
    first = {"tier": 0, "timestamp": now - 86400, "collectedCards": 511, "expired": False, "board": board,
             "prizesWon": [{"type": 2, "value": 500}]}
    if not seven:
        return {"boards": [first]}
    other = ["Ah", "Kd", "Qs", "Jc", "Th", "9d", "8s", "7c", "6h"]
    boards = [dict(first, collectedCards=5, tier=1, board=other, prizesWon=[{"type": 2, "value": 1250}]), first]
    for day in range(2, 7):
        boards.append({"tier": day % 2, "timestamp": now - day * 86400, "collectedCards": (1 << day) - 1,
                       "expired": day == 6, "board": board if day % 2 == 0 else other,
                       "prizesWon": [] if day == 3 else [{"type": 7, "value": 40 * day, "count": 1}]})
    return {"boards": boards}


# The promotions view's leaderboards page: its frame, the list and one
# leaderboard's page, each with its layout and row definitions.
LEADERBOARDS_PAGE = {
    "view": {"containerDefPrefix": "defLeaderboardsPromoView"},
    "contextPage": {"containerDefPrefix": "defLeaderboardsPromoViewContext",
                    "listItemDefPrefix": "leaderboardsPromoViewContextRow"},
    "detailsPage": {"containerDefPrefix": "defLeaderboardsPromoViewDetails",
                    "listItemDefPrefix": "leaderboardsPromoViewDetailsRow"},
}

DAILY_SPECIALS_EVENT = 5
# lobby_lists.py's scripted table's game, today's event's one game.
DAILY_SPECIALS_GAME = 101
# Flag 2 of a "getcashgames" row: the game takes part in the daily specials.
DAILY_SPECIAL_GAME_FLAG = 2
DAILY_SPECIALS_COMPONENT = "status@poker.localhost"
# The nudge of the asset set's schedule comes 30 minutes before the start.
DAILY_SPECIALS_NUDGE_START_IN = 30 * 60 + 3
DAILY_SPECIALS_PROVIDER = {
    "id": "dailyspecials", "icon": "promo/dailyspecials", "promoTitle": "Daily specials",
    "nudgesScheduleDefFilename": "app:/assets/promotions/dailySpecialsNudges.rdf",
    "events": {str(DAILY_SPECIALS_EVENT): {
        "prefixLeaderboardId": "dsCash", "leaderboardCommonName": "Cash kings",
        "dayTextures": [{"id": "iconDailySpecialsEvent%d" % DAILY_SPECIALS_EVENT,
                         "file": "app:/assets/promotions/dailyspecials/cash_day_icon.png"},
                        {"id": "ds/cash/day", "file": "app:/assets/promotions/dailyspecials/cash_day_icon.png"}],
        "weekTextures": [{"id": "ds/cash/week", "file": "app:/assets/promotions/dailyspecials/cash_week_tile.png"},
                         {"id": "bannerDailySpecialsEvent%d" % DAILY_SPECIALS_EVENT,
                          "file": "app:/assets/promotions/dailyspecials/cash_week_tile.png"}],
        "cpViewBannerTextures": [{"id": "ds/cash/banner",
                                  "file": "app:/assets/promotions/dailyspecials/banner.png"}]}},
}


SPORTS_PREDICTOR_PROVIDER = {"id": "sportspredictor", "icon": "promo/sportspredictor",
                             "promoTitle": "Sports predictor", "requestCampaignInterval": 1,
                             "requestGetLegInterval": 1,
                             # The promotions view's page of the kind.
                             "customDefData": {"pageConfigurationDefId": "sportsPredictorPromoViewConfiguration"}}
SPORTS_PREDICTOR_ACTIONS = ("getcampaigns", "getLeg", "setLeg")
# Leg 1 is closed: its "setLeg" is answered with an error.
SPORTS_PREDICTOR_CLOSED_LEG = 1
DAY = 24 * 3600


def sports_predictor_campaign(now, visible_in=0):
    """One campaign, visible `visible_in` seconds after `now`, for a week."""
    return {"campaignId": "worldcup", "theme": "football", "visibleStartingTime": now + visible_in,
            "visibleEndingTime": now + 7 * DAY, "startingTime": now + visible_in, "endingTime": now + 6 * DAY}


def sports_predictor_reply(action, params, now, double=None):
    """The reply to one of the sports predictor's commands; None for another game."""
    game = params.get("gameId")
    if game != "sportspredictor":
        return None
    if double is not None and sports_predictions.shown(double.options):
        body = _sports_predictions_reply(double, action, params, now)
        if body is not None:
            return body
    if action == "getcampaigns":
        legs = [{"legno": leg, "startingTime": now + leg * DAY, "endingTime": now + (leg + 1) * DAY,
                 "settled": False, "prizes": {"3": 500, "5": 2000}} for leg in range(2)]
        return {"tags": ["getcampaigns", "ok"], "payLoad": {"gameId": game, "campaigns": [
            {"campaignId": "worldcup", "type": 1, "legs": legs, "correctpredictions": [[0, 5], [-1, -1]]}]}}
    leg = params.get("leg") if isinstance(params.get("leg"), int) else 0
    if action == "getLeg":
        events = [{"id": leg * 100 + i, "eventTime": now + leg * DAY + i * 3600, "teams": [2 * i + 1, 2 * i + 2]}
                  for i in range(1, 6)]
        return {"tags": ["getLeg", "ok"], "payLoad": {"gameId": game, "campaignId": params.get("campaignId"),
                                                     "leg": {"legno": leg}, "predictions": events}}
    if leg == SPORTS_PREDICTOR_CLOSED_LEG:
        return {"tags": ["setLeg", "error"], "payLoad": {"gameId": game, "errorcode": "LEG_CLOSED", "legno": leg}}
    return {"tags": ["setLeg", "ok"], "payLoad": {"gameId": game, "campaignId": params.get("campaignId"),
                                                 "leg": leg, "predictions": params.get("predictions", [])}}


def _sports_predictions_reply(double, action, params, now):
    """With --sports-predictions: per-event picks, the legs' events in every
    state and the saved picks kept; None where the plain reply serves."""
    leg = params.get("leg") if isinstance(params.get("leg"), int) else 0
    if action == "getcampaigns":
        body = sports_predictor_reply(action, params, now)
        body["payLoad"]["campaigns"][0]["type"] = 0
        return body
    if action == "getLeg":
        return {"tags": ["getLeg", "ok"], "payLoad": {"gameId": "sportspredictor",
                                                     "campaignId": params.get("campaignId"), "leg": {"legno": leg},
                                                     "predictions": sports_predictions.leg_events(double, leg, now)}}
    if action == "setLeg" and leg != SPORTS_PREDICTOR_CLOSED_LEG:
        sports_predictions.keep_picks(double, leg, params.get("predictions"))
    return None


def daily_specials_weeks(now, weeks, start_in=0):
    """This ISO week (Monday first) and, for weeks=1, the next: today is the
    cash event on game 101, starting halfway between now and the UTC day's
    end and lasting until a minute before it; with `start_in`, starting that
    many seconds after now and lasting at least an hour, past midnight when
    now is late in the day; the other days have none."""
    day_start = now - now % 86400
    today = (day_start // 86400 + 3) % 7
    start = now + (day_start + 86400 - now) // 2
    end = day_start + 86400 - 60
    if start_in > 0:
        start = now + start_in
        end = max(end, start + 3600)
    event = {"id": DAILY_SPECIALS_EVENT, "start": start, "end": end, "tableType": 0,
             "games": [DAILY_SPECIALS_GAME], "backgrounds": {"0": 2, str(DAILY_SPECIALS_GAME): 12}}
    week = [dict(event) if day == today else {"id": 0} for day in range(7)]
    return [week] + ([[{"id": 0} for _ in range(7)]] if weeks == 1 else [])


def complete_payload(double, action, payload):
    """With the promotions on, flags the daily special's game in a "getcashgames" answer."""
    if action != "getcashgames" or not isinstance(payload, dict) or not enabled(double):
        return
    for row in payload.get("cashgames", []):
        if isinstance(row, list) and len(row) > 11 and row[0] == DAILY_SPECIALS_GAME:
            row[11] |= DAILY_SPECIAL_GAME_FLAG


def bonus_time_push():
    """The bonus time's current bonus: a winter theme around now, two of five games played; the
    jackpot page's first queue (306) is eligible too, so that its tables offer the game."""
    now = int(double_clock.now())
    return {"start": now - 3600, "end": now + 3 * 86400, "theme": "Winter",
            "eligibleGames": {"tridoras": [7001, 7002, 306]},
            "prizes": [3, 7], "playedGames": 2, "totalGames": 5, "brokenGame": 1}


def _opt_ins(values):
    return {key: list(values[key]) for key in ("optedIn", "optableIn", "reOptableIn")} | {
        "bonusoptout": values["bonusoptout"], "newbonusblock": values["newbonusblock"]}


def _move_opt_in(state, category, choice):
    with state.lock:
        for key in ("optedIn", "optableIn", "reOptableIn"):
            if category in state.values[key]:
                state.values[key].remove(category)
        state.values["optedIn" if choice else "optableIn"].append(category)


def keep_team_phase_done(double):
    """The team collector's second phase done, as its push leaves it."""
    state = _state(double)
    with state.lock:
        state.values["teamPhaseDone"] = True


def keep_loyalty(double, loyalty):
    """The loyalty record as a push leaves it."""
    state = _state(double)
    with state.lock:
        state.values["loyalty"] = copy.deepcopy(loyalty)


def accept_opt_in(double, category):
    """The category opted in, as a "selectoptin" with the choice true leaves it."""
    _move_opt_in(_state(double), category, True)


def answer_command(double, component, client, command):
    """Answers the promotions' commands; False for every other one."""
    if not enabled(double):
        return False
    state = _state(double)
    action = command.get("action")
    params = command.get("params") if isinstance(command.get("params"), dict) else {}
    if action == "getoptins":
        with state.lock:
            payload = _opt_ins(state.values)
            visible_in = int(state.values["sportsPredictorVisibleIn"])
            team_phase_done = state.values["teamPhaseDone"]
        # The bingo promotion's boards come with the player's first look at the opt-ins.
        double.components.send_body(component, client, {"tags": ["bingopromo"], "payLoad": bingo_push()})
        # The best hands' leads and the day's prize drop, for their promotions view pages.
        for body in best_hands_pushes(int(double_clock.now())) + [prize_drop_push(int(double_clock.now()))]:
            double.components.send_body(component, client, body)
        # The bonus time runs too, for the promotions view's page: two prizes, an unfinished game.
        double.components.send_body(PROMOGAME_COMPONENT, client, {"tags": ["bonustime"], "payLoad": bonus_time_push()})
        for body in jackpot_promotions.bodies(double.options) + promo_games.pushes(double, int(double_clock.now())) + \
                mission_campaigns.bodies(double.options, team_phase_done):
            double.components.send_body(component, client, body)
        double.components.send_body(PROMOGAME_COMPONENT, client, {"tags": ["promoInfo"], "payLoad": {
            "sportspredictor": {"campaigns": [sports_predictor_campaign(int(double_clock.now()), visible_in)]}}})
        double.components.send_body(component, client, {"tags": ["getoptins", "ok"], "payLoad": payload})
        return True
    if action in SPORTS_PREDICTOR_ACTIONS:
        body = sports_predictor_reply(action, params, int(double_clock.now()), double)
        if body is not None:
            double.components.send_body(component, client, body)
        return body is not None
    if action == "getnewloyalty":
        with state.lock:
            loyalty = copy.deepcopy(state.values["loyalty"])
        double.components.send_body(component, client, {"tags": ["getnewloyalty", "ok"], "payLoad": loyalty})
        return True
    if action == "selectoptin":
        category = params.get("optInCategory")
        choice = bool(params.get("optInChoice"))
        _move_opt_in(state, category, choice)
        double.components.send_body(component, client, {"tags": ["selectoptin", "ok"], "payLoad": {
            "optInCategory": category, "optInChoice": choice}})
        return True
    if action == "getdailyspecials":
        weeks = params.get("weeks", 0)
        with state.lock:
            start_in = state.values["dailySpecialsStartIn"]
        double.components.send_body(component, client, {"tags": ["getdailyspecials", "ok"], "payLoad": {
            "events": daily_specials_weeks(int(double_clock.now()), weeks, start_in)}})
        return True
    if action == "getbingopromohistory":
        double.components.send_body(component, client, {"tags": ["getbingopromohistory", "ok"],
                                                        "payLoad": bingo_history(int(double_clock.now()),
                                                                                 bingo_history_shown(double))})
        return True
    if action == "verifytokenstatus":
        instance = params.get("instance", "")
        if str(instance).startswith("error"):
            body = {"tags": ["verifytokenstatus", "error"], "payLoad": {"instance": instance}}
        else:
            body = {"tags": ["verifytokenstatus", "ok"], "payLoad": {"instance": instance,
                                                                     "token": "token-%s" % instance}}
        double.components.send_body(component, client, body)
        return True
    return False


def serve_banners(double, handler):
    """The back-office banner server: the reply file the state names, or its
    failure modes "500" and "304"."""
    state = _state(double)
    with state.lock:
        mode = state.values["bannerReply"]
    if mode in ("500", "304"):
        handler.reply(int(mode), b"" if mode == "304" else b"failed\n", "text/plain")
        return True
    name = os.path.basename(mode) + ".json"
    try:
        with open(os.path.join(BANNER_REPLIES, name), "rb") as reply:
            body = reply.read().replace(b"{base}", double.base_url().encode())
    except OSError:
        handler.reply(404, b"no such reply\n", "text/plain")
        return True
    handler.reply(200, body, "application/json")
    return True


def serve_banner_image(double, handler, path):
    """A banner picture of the replies' folder; the one named to fail does so once."""
    name = os.path.basename(path)
    state = _state(double)
    with state.lock:
        fails = name == FAILING_BANNER_IMAGE and name not in state.values["bannerImagesServed"]
        state.values["bannerImagesServed"] = state.values["bannerImagesServed"] + [name]
    if fails:
        handler.reply(500, b"failed\n", "text/plain")
        return True
    try:
        with open(os.path.join(BANNER_REPLIES, name), "rb") as picture:
            handler.reply(200, picture.read(), "image/png")
    except OSError:
        handler.reply(404, b"no such picture\n", "text/plain")
    return True


def serve(double, handler, method, path):
    """The bonus-information endpoint and the banner server; False for every other path."""
    if path == BANNER_SERVER_PATH and method == "GET" and enabled(double):
        return serve_banners(double, handler)
    if path.startswith(BANNER_IMAGES_PATH) and path.endswith(".png") and method == "GET" and enabled(double):
        return serve_banner_image(double, handler, path)
    if path == BANNER_PAGE_PATH and enabled(double):
        handler.reply(200, b"<html><head><title>Cash week</title></head><body>Cash week</body></html>", "text/html")
        return True
    if path != "/poker/token/getnlbonusinfo" or method != "POST" or not enabled(double):
        return False
    state = _state(double)
    with state.lock:
        mode = state.values["bonusInfo"]
        reply = {"status": "ok", "bonusoptout": state.values["bonusoptout"],
                 "newbonusblock": state.values["newbonusblock"]}
    if mode == "slow":
        state.released.wait(30)
    if mode == "500":
        handler.reply(500, b"failed\n", "text/plain")
    elif mode == "malformed":
        handler.reply(200, b'{"status": "ok", "bonusoptout": tr', "application/json")
    else:
        handler.reply_json(200, reply)
    return True


def control(double, handler, method, name, body):
    """POST /control/promotions; False for every other control."""
    if name != "promotions" or method != "POST":
        return False
    state = _state(double)
    request = handler.json_body(body)
    nudge = request.pop("dailySpecialsNudge", False)
    with state.lock:
        if request.pop("release", False):
            state.released.set()
        for key, value in request.items():
            state.values[key] = value
        state.values["enabled"] = True
        if state.values["bonusInfo"] == "slow":
            state.released.clear()
    if nudge:
        now = int(double_clock.now())
        # 1970-01-01 was a Thursday; the client asks for the next week on Sundays.
        weeks = 1 if (now // 86400 + 4) % 7 == 0 else 0
        double.send_to_client(DAILY_SPECIALS_COMPONENT, {"tags": ["getdailyspecials", "ok"], "payLoad": {
            "events": daily_specials_weeks(now, weeks, DAILY_SPECIALS_NUDGE_START_IN)}})
    handler.reply_json(200, {"ok": True})
    return True
