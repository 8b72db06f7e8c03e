"""The virtual tournament promotions of the double (--virtual-promotions, and
--showcase): four "virtual" providers of the promotions hub, one for each page
of the promotions view ("_virtualPhasedMTT", "_virtualSeriesMTT",
"_virtualHighrollerNights" and the generic "freerollWeek"), their eligibility
windows with the tournament tags, and the tagged tournaments of the cached
list: two qualifiers aimed at a final whose prize pool is above 2^31 cents,
three series events and two freerolls of the week."""

import double_clock

DAY = 24 * 3600
FINAL_TRID = 880000
FIRST_TRID = 880001
# 3,000,000,000.00: more cents than an int32 holds.
FINAL_PRIZE_POOL_CENTS = 300000000000

TAGS = {
    "freerollWeek": ["virtualFreerollWeek"],
    "_virtualPhasedMTT": ["virtualPhased"],
    "_virtualSeriesMTT": ["virtualSeries"],
    "_virtualHighrollerNights": [],
}


def add_arguments(parser):
    parser.add_argument("--virtual-promotions", action="store_true",
                        help="with --promotions, the four virtual tournament promotions and their tournaments")


def enabled(options):
    return bool(getattr(options, "virtual_promotions", False) or getattr(options, "showcase", False))


def providers():
    """The hub's entries; the generic page is chosen by its custom data."""
    return [
        {"id": "freerollWeek", "icon": "promo/weekend", "virtual": True, "promoTitle": "Freeroll week",
         "customDefData": {"virtualPromoGenericMTTPage": True,
                           "pageConfigurationDefId": "virtualPromoGenericMTTPageConfiguration",
                           "leaderboardProviderId": "leaderboard",
                           "leaderboardsOptInCategories": ["freerollWeek"]}},
        {"id": "_virtualPhasedMTT", "icon": "promo/weekend", "virtual": True, "promoTitle": "Road to the final",
         "customDefData": {"promoInfoText": "Win a qualifier, play the final.",
                           "langIdPhase1Period": "virtualPromoPage.text.phase1Period",
                           "langIdPhase2Start": "virtualPromoPage.text.phase2Start"}},
        {"id": "_virtualSeriesMTT", "icon": "promo/weekend", "virtual": True, "promoTitle": "Winter series",
         "customDefData": {"leaderboardProviderId": "leaderboard"}},
        {"id": "_virtualHighrollerNights", "icon": "promo/weekend", "virtual": True,
         "promoTitle": "High-roller nights", "customDefData": {}},
    ]


def eligibility(now):
    """The promotions' windows, a day back and a week ahead, with their tags."""
    return {key: {"start": now - DAY, "stop": now + 7 * DAY, "tags": list(tags)} for key, tags in TAGS.items()}


def _tournament(trid, name, start, tags, buy_in, **extra):
    record = {
        "trid": trid, "templateId": 900, "tname": name, "tournamentType": "MTT", "game": "holdem",
        "type": "nl", "time": start, "registrationOpens": start - DAY, "registrationCloses": start + 1800,
        "unregistrationCloses": start, "running": False, "tournamentStatus": "NOT_STARTED",
        "entryAllowed": True, "buyIn": buy_in, "fee": buy_in // 10, "currency": "EUR", "seats": 9, "count": 0,
        "tournamentTags": tags,
    }
    record.update(extra)
    return record


def tournaments(now=None):
    """The "trnupdate" payLoads of the promotions' tournaments."""
    now = int(double_clock.now()) if now is None else now
    hour = 3600
    return [
        _tournament(FINAL_TRID, "Road to the final: Final", now + 2 * DAY, ["virtualPhased"], 0,
                    firstPlayedLevel=5, prizePool=FINAL_PRIZE_POOL_CENTS),
        _tournament(FIRST_TRID, "Road to the final: Qualifier 1", now + 2 * hour, ["virtualPhased"], 500,
                    lastPlayedLevel=8, targetTournament=FINAL_TRID),
        _tournament(FIRST_TRID + 1, "Road to the final: Qualifier 2", now + 5 * hour, ["virtualPhased"], 500,
                    lastPlayedLevel=8, targetTournament=FINAL_TRID),
        _tournament(FIRST_TRID + 2, "Winter series #1", now + 3 * hour, ["virtualSeries"], 2500),
        _tournament(FIRST_TRID + 3, "Winter series #2", now + 3 * hour, ["virtualSeries"], 10000),
        _tournament(FIRST_TRID + 4, "Winter series #3", now + DAY, ["virtualSeries"], 1000),
        _tournament(FIRST_TRID + 5, "Freeroll week: Monday", now + hour, ["virtualFreerollWeek"], 0),
        _tournament(FIRST_TRID + 6, "Freeroll week: Tuesday", now + DAY, ["virtualFreerollWeek"], 0),
    ]
