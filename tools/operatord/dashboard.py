"""The lobby dashboard's section of the served configuration, with the
promotions (--promotions or --showcase) and off otherwise.

"dashboardViewService"."widgetProviders" names one widget of every kind the
client builds, over the data the double serves with the promotions: the
plain tiles (banner, bonus shop, link), the tournaments of the "turbo" tag,
the cash-game and tournament tickets, the playthrough bonus, the
settings-keys tiles, the loyalty and game-lab widgets, the leaderboards, the
token games of "promogames", the team collector's mission, last played and
never played games ("lastPlayedCG" with "lastPlayedLumora20" as its competing list; no
sit-and-go widget, since no table writes a queue list yet), the opt-in
banner, the bonus-time and sports predictor widgets. Three entries make no
widget: type 16, one without "tileArea" and one naming a promotion provider
the hub does not hold. "startSpecialConditions" counts the logins under
"dashboardStartCounter" and is met from the third. The hub's section gains
the sports predictor provider that its widget names.

With --dashboard-data (or --showcase) the answers also hold what the ticket
and playthrough widgets show, timed from the double's start: a Hold'em
cash-game ticket 23 h before it expires ("getcgtickets"), a sit-and-go
ticket tagged "sng" and "regular" 40 h before ("gettourtickets", after the
lists of sng_lobby.py or tickets.py) and an active playthrough bonus of
three steps, its second step a quarter played ("getbonuses"). The other
parts of the widgets' data come with the promotions: a mission with
phases (mission_campaigns.py), the loyalty level (promotions.py), the
leaderboards (leaderboards.py), the
token wheel's three tiers (jackpot_promotions.py) and tournaments today
and tomorrow (lobby_lists.py).

POST /control/dashboard {"push": ...} sends a change of that data as the
server does: "ticketLater" the cash-game ticket again, 60 h before it
expires ("notify"/"cgticketupdate"), "ticketSoon" again 23 h before,
"phaseDone" mission 12 with its second
phase done ("getmissions" from "achjid"), "levelUp" the loyalty record at
level 3 ("getnewloyalty" from "achjid"), "optIn" {"category"} the opt-in of
that category accepted ("selectoptin" from "achjid", kept in the
promotions' state).
"""

import copy

import double_clock
import mission_campaigns
import promotions

START_COUNTER_KEY = "dashboardStartCounter"
HOUR = 3600
CASH_TICKET_ID = 9301
TOURNAMENT_TICKET_ID = 7301
BONUS_ID = 4401
# Step amounts to play and the rewards they release, in cents.
BONUS_STEPS = [[1000, 500], [2000, 1000], [4000, 2500]]
NOTIFY_COMPONENT = "notify@poker.localhost"
ACHIEVEMENTS_COMPONENT = "ach@poker.localhost"


def section():
    """The dashboard's configuration section."""
    def widget(widget_type, tile_area, **keys):
        entry = {"widgetType": widget_type, "tileArea": tile_area,
                 "widgetControlData": {"configurationId": "dashboardWidget%d" % widget_type}}
        entry.update(keys)
        return entry

    return {
        "widgetProviders": [
            widget(1, 1, priority=20, readyOnStart=True),
            widget(2, 2, tags=["turbo"], maxRecords=3),
            widget(3, 3, priority=5, cashGamesTickets=True, hoursToExpire=48, requestDataOnStartup=True),
            widget(4, 3, priority=6, hoursToExpire=48, tagsToInclude=["sng", "regular"], requestDataOnStartup=True),
            widget(5, 4, priority=30, settingsKeysNotExisted=["dashboardIntroSeen"]),
            widget(6, 4, priority=31, settingsKeysNotExisted=["dashboardTourSeen"],
                   settingsKeyExistenceMinHoursValue=24),
            widget(7, 5, requestDataOnStartup=True),
            widget(8, 6, priority=40, readyOnStart=True),
            widget(9, 7, priority=5, optInPriority=1),
            widget(10, 8, promotionProviderId="promogames", maxRecords=3),
            widget(11, 8, priority=9, promotionProviderId="teamcollector"),
            widget(12, 9, settingsKeysNotExisted=["identityChanged"]),
            widget(13, 9, priority=50, readyOnStart=True,
                   widgetControlData={"configurationId": "dashboardWidget13", "linkId": "community"}),
            widget(14, 10, priority=8),
            widget(15, 10, priority=7),
            widget(16, 10),
            widget(17, 11, priority=9, settingsKeysNotExisted=["lastPlayedLumora20"], maxShowTimes=3,
                   storageSettingsKey="neverPlayedLumora", settingsKeysExistenceForMaxShowTimes=["lastPlayedCG"]),
            widget(19, 11, priority=4, settingsKey="lastPlayedCG", settingsKeySlaves=["lastPlayedLumora20"]),
            widget(20, 11, priority=5, settingsKey="lastPlayedLumora20", settingsKeySlaves=["lastPlayedCG"]),
            widget(21, 12),
            widget(22, 12, priority=3, promotionProviderId="promogames", maxRecords=3),
            widget(23, 13, promotionProviderId="bonustime"),
            widget(24, 13, priority=2, promotionProviderId="sportspredictor"),
            {"widgetType": 1, "priority": 1},
            widget(23, 14, promotionProviderId="noSuchPromotion"),
        ],
        "startSpecialConditions": [{"type": 1, "settingsKey": START_COUNTER_KEY, "minNumberToActivate": 3}],
    }


SPORTS_PREDICTOR_PROVIDER = {"id": "sportspredictor", "icon": "promo/sportspredictor",
                             "promoTitle": "Sports predictor"}


def extend_configuration(enabled, configuration):
    """Adds the dashboard's section when the promotions are on, and the
    sports predictor to the hub's providers for the widget that names it."""
    if not enabled:
        return
    configuration["dashboardViewService"] = section()
    providers = configuration.setdefault("promotionsService", {}).setdefault("promotionProviders", [])
    if not any(provider.get("id") == "sportspredictor" for provider in providers):
        providers.append(dict(SPORTS_PREDICTOR_PROVIDER))


def add_arguments(parser):
    parser.add_argument("--dashboard-data", action="store_true",
                        help="the dashboard's tickets and playthrough bonus (also with --showcase)")


def data_enabled(options):
    return getattr(options, "dashboard_data", False) or getattr(options, "showcase", False)


def cash_ticket(now, expires_in=23 * HOUR):
    """The server's cash-game ticket row: Hold'em 20.00, 4 of 20 flops played."""
    return [CASH_TICKET_ID, "Hold'em 20.00", 2000, 2000, now + expires_in, 2000, 4, 20,
            {"game": "HoldEm", "variant": "trad"}, "active", now - 24 * HOUR, 0]


def tournament_ticket(now, expires_in=40 * HOUR):
    """The server's tournament ticket row: a sit-and-go ticket of 5.00."""
    return [TOURNAMENT_TICKET_ID, "Sit-and-go 5.00", now + expires_in, 500,
            {"tags": ["regular", "sng"], "trnids": []}, "active", now - 24 * HOUR]


def playthrough_bonus(now, current_step=1, progress=1500):
    """The server's bonus row: three steps, played up to `progress` cents in all."""
    return [BONUS_ID, 2, "Welcome bonus", copy.deepcopy(BONUS_STEPS), now + 5 * 24 * HOUR, current_step, progress,
            "active", 0, 0, 0, 0]


def configure(double, now=None):
    """Adds the widgets' tickets and bonus to the double's answers."""
    if not data_enabled(double.options):
        return
    now = int(double_clock.now()) if now is None else now
    with double.lock:
        cash = double.payloads.setdefault("getcgtickets", {})
        cash.setdefault("cgtickets", []).append(cash_ticket(now))
        tournaments = double.payloads.setdefault("gettourtickets", {})
        tournaments.setdefault("tourtickets", []).append(tournament_ticket(now))
        double.payloads["getbonuses"] = {"bonuses": [playthrough_bonus(now)]}


def push_body(push, now, request=None, options=None):
    """(component, body) of a change the server pushes, or None for an unknown push."""
    if push in ("ticketLater", "ticketSoon"):
        expires_in = 60 * HOUR if push == "ticketLater" else 23 * HOUR
        return NOTIFY_COMPONENT, {"tags": ["notify", "cgticketupdate"],
                                  "payLoad": {"cgtickets": [cash_ticket(now, expires_in)]}}
    if push == "phaseDone":
        # "getmissions" replaces the whole table: every mission the double lists.
        listed = mission_campaigns.missions(now, options, second_phase_done=True)
        return ACHIEVEMENTS_COMPONENT, {"tags": ["getmissions", "ok"], "payLoad": {"missions": listed}}
    if push == "levelUp":
        loyalty = copy.deepcopy(promotions.LOYALTY)
        loyalty.update({"loyaltyLevel": 3, "loyaltyLevelRetained": 3, "currentStep": 0, "points": 1800})
        return ACHIEVEMENTS_COMPONENT, {"tags": ["getnewloyalty", "ok"], "payLoad": loyalty}
    if push == "optIn":
        category = (request or {}).get("category", "")
        return ACHIEVEMENTS_COMPONENT, {"tags": ["selectoptin", "ok"],
                                        "payLoad": {"optInCategory": category, "optInChoice": True}}
    return None


def control(double, handler, method, name, body):
    """POST /control/dashboard; False for other names."""
    if method != "POST" or name != "dashboard":
        return False
    request = handler.json_body(body)
    found = push_body(request.get("push"), int(double_clock.now()), request, double.options)
    if found is None:
        handler.reply_json(400, {"status": "error", "errorcode": "UNKNOWN_PUSH"})
        return True
    # What the push changed stays changed in the double's later answers.
    if request.get("push") == "optIn":
        promotions.accept_opt_in(double, request.get("category", ""))
    if request.get("push") == "phaseDone":
        promotions.keep_team_phase_done(double)
    if request.get("push") == "levelUp":
        promotions.keep_loyalty(double, found[1]["payLoad"])
    double.send_to_client(*found)
    handler.reply_json(200, {"status": "ok"})
    return True
