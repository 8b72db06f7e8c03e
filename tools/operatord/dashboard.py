"""The lobby dashboard's section of the served configuration, with the
promotions (--promotions or --showcase) and off otherwise.

"dashboardViewService"."widgetProviders" names one widget of every kind the
client builds, over the data the double serves with the promotions: the
plain tiles (banner, bonus shop, link), the tournaments of the "turbo" tag,
the cash-game and tournament tickets, the playthrough bonus, the
settings-keys tiles, the loyalty and game-lab widgets, the leaderboards, the
missions and token games of "promogames", last played and never played
games ("lastPlayedCG" with "lastPlayedLumora20" as its competing list; no
sit-and-go widget, since no table writes a queue list yet), the opt-in
banner, the bonus-time and sports predictor widgets. Three entries make no
widget: type 16, one without "tileArea" and one naming a promotion provider
the hub does not hold. "startSpecialConditions" counts the logins under
"dashboardStartCounter" and is met from the third. The hub's section gains
the sports predictor provider that its widget names.
"""

START_COUNTER_KEY = "dashboardStartCounter"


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
            widget(11, 8, priority=9, promotionProviderId="promogames"),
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
