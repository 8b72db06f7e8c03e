"""The mission campaigns at the test double, part of --promotions:

- the configuration's "promotionsService" gains "teamcollector" (the team
  collector over mission 12) and "daysOfChristmas" (the Christmas calendar
  campaign), each with the textures its page shows; the campaigns carry
  the campaigns table's change message 108730 under "statusMessages";
- the login reply's "specialmissions" names mission 12 for "teamcollector",
  "promoeligibility" opens both around now and "promopriority" puts them
  first;
- "getoptins" at "achjid" first pushes "getmissions" "ok" (mission 12: phase
  1 done, phase 2 open with one of four teams collected and a showdown count
  of 1/3, phase 3 open) and "campaignUpdate" with the collector's campaign
  over mission 12 and "daysOfChristmas": 24
  daily missions 101-124, one a day, today's the fifth (105), four of the
  days before it done but the third, and its "weeks" of 4, 7, 7 and 6 days;
- the days-of promotion "daysofpromo": seven daily missions 301-307, today's
  the second (302) and done like the first, its day symbols asked of the
  texture services by the page itself, and its read-more link
  "daysOfPromoReadMore" in the configuration, opened externally;
- with --missions-view (or --showcase) the missions provider "missions" and
  the weekly mission 13 in every "getmissions" of the first look: phase 1
  done, phase 2 open with one of its three steps done and a counter of 1/3 on
  the second, phase 3 open; special mission "weeklymissions", right after
  the days-of promotion among the tabs, its read-more link
  "missionsReadMore" opened externally.
"""

import double_clock

TEAM_COLLECTOR_MISSION = 12
CALENDAR = "daysOfChristmas"
CALENDAR_FIRST = 101
CALENDAR_DAYS = 24
CALENDAR_TODAY = 4
DAYS_OF = "daysofpromo"
DAYS_OF_FIRST = 301
DAYS_OF_DAYS = 7
DAYS_OF_TODAY = 1
DAYS_OF_READ_MORE = "https://promotions.example.test/days-of"
WEEKLY_MISSION = 13
WEEKLY = "weeklymissions"
MISSIONS_READ_MORE = "https://promotions.example.test/missions"
DAY = 24 * 3600
# The campaigns table's change message: a campaign's provider announces
# itself and loads its textures when its campaign arrives.
CAMPAIGNS_UPDATED = 108730


def _textures(prefix, names):
    return [{"id": "%s%s" % (prefix, name), "file": "app:/assets/promotions/missions/%s.png" % file}
            for name, file in names]


def providers():
    """The two providers' configuration entries."""
    return [
        {"id": "teamcollector", "icon": "promo/teamcollector", "promoTitle": "Team collector",
         "langIdPromoTitlePrefix": "teamCollector.title.", "statusMessages": [CAMPAIGNS_UPDATED],
         "customDefData": {"containerDefPrefix": "defTeamCollectorPromoView"},
         "assets": {"textures": _textures("teamCollector/", [(team, "team%d" % team) for team in range(7, 11)])}},
        {"id": CALENDAR, "icon": "promo/christmas", "promoTitle": "Christmas calendar",
         "statusMessages": [CAMPAIGNS_UPDATED],
         "customDefData": {"containerDefPrefix": "defDaysOfChristmasPromoView"},
         "assets": {"textures": _textures("daysOfChristmas/", [(day, "day%d" % day) for day in range(CALENDAR_DAYS)])}},
        {"id": DAYS_OF, "icon": "promo/christmas", "promoTitle": "Seven days of poker",
         "statusMessages": [CAMPAIGNS_UPDATED],
         "customDefData": {"containerDefPrefix": "defDaysOfPromoView"}},
    ]


def add_arguments(parser):
    parser.add_argument("--missions-view", action="store_true",
                        help="with --promotions, the missions provider and its weekly mission (also with --showcase)")


def missions_view_enabled(options):
    return getattr(options, "missions_view", False) or getattr(options, "showcase", False)


def missions_provider():
    """The missions provider: mission type 1 opens the phases' pages."""
    pages = {"view": {"containerDefPrefix": "defMissionsPromoView", "containerId": "missionsPromoView"},
             "detailsPage": {"containerDefPrefix": "defMissionDetailsPage", "variables": "missionDetailsPageVariables"},
             "contextPage": {"containerDefPrefix": "defMissionContextPage", "variables": "missionContextPageVariables"}}
    return {"id": "missions", "icon": "promo/teamcollector", "langIdTitlePrefix": "missions.title.",
            "items": [{"missionType": 1, "missionNamePrefix": "weekly", "readMoreLinkId": "missionsReadMore",
                       "customDefData": pages}]}


def extend_configuration(configuration, options=None):
    configuration["promotionsService"]["promotionProviders"].extend(providers())
    # The days-of page's read-more link, opened in the system's browser.
    configuration["daysOfPromoReadMore"] = {"url": DAYS_OF_READ_MORE, "external": True}
    if missions_view_enabled(options):
        configuration["promotionsService"]["promotionProviders"].append(missions_provider())
        configuration["missionsReadMore"] = {"url": MISSIONS_READ_MORE, "external": True}


def extend_session(reply, window, options=None):
    reply["specialmissions"] = dict(reply.get("specialmissions") or {}, teamcollector=[TEAM_COLLECTOR_MISSION])
    for key in ("teamcollector", CALENDAR, DAYS_OF):
        reply["promoeligibility"][key] = dict(window)
    # The three campaigns lead the promotions view's tabs.
    reply["tokendata"]["promopriority"].update({"teamcollector": 1, CALENDAR: 2, DAYS_OF: 3})
    if missions_view_enabled(options):
        reply["specialmissions"][WEEKLY] = [WEEKLY_MISSION]
        reply["promoeligibility"][WEEKLY] = dict(window)
        reply["tokendata"]["promopriority"][WEEKLY] = 4


def team_collector_mission(now, second_phase_done=False):
    """Mission 12: phase 1 done, phase 2 with the lions collected (or done), phase 3 open."""
    return {"missionid": TEAM_COLLECTOR_MISSION, "missionType": 3, "phases": [
        {"phase": 1, "phaseid": 41, "done": 1, "expires": now + DAY, "steps": [[7, 1], [8, 1, "2"]]},
        {"phase": 2, "phaseid": 42, "done": int(second_phase_done), "expires": now + 3 * DAY,
         "steps": [[7, 1], [8, 0, "3"], [9, 0], [10, 0]],
         "stepProgress": [{"step": 8, "current": 1, "max": 3}]},
        {"phase": 3, "phaseid": 43, "done": 0, "expires": now + 5 * DAY, "steps": [[9, 0], [10, 0]]},
    ]}


def weekly_mission(now):
    """Mission 13: phase 1 done, phase 2 one step of three done, phase 3 open."""
    return {"missionid": WEEKLY_MISSION, "missionType": 1, "phases": [
        {"phase": 1, "phaseid": 51, "done": 1, "doneSteps": 2, "expires": now - DAY,
         "steps": [[1, 1, "50"], [3, 1, "5"]]},
        {"phase": 2, "phaseid": 52, "done": 0, "doneSteps": 1, "expires": now + 2 * DAY,
         "steps": [[1, 1, "100"], [2, 0, "3"], [3, 0, "10"]],
         "stepProgress": [{"step": 2, "current": 1, "max": 3}]},
        {"phase": 3, "phaseid": 53, "done": 0, "doneSteps": 0, "expires": now + 6 * DAY,
         "steps": [[23, 0], [10, 0]]},
    ]}


def missions(now, options=None, second_phase_done=False):
    """Every mission a "getmissions" lists: the table keeps only the last reply's."""
    listed = [team_collector_mission(now, second_phase_done)]
    if missions_view_enabled(options):
        listed.append(weekly_mission(now))
    return listed


def calendar_campaign(now):
    """One mission a day, today the fifth; the days before it done but the third."""
    midnight = now - now % DAY
    first_start = midnight - CALENDAR_TODAY * DAY
    missions = []
    for day in range(CALENDAR_DAYS):
        done = 1 if day < CALENDAR_TODAY and day != 2 else 0
        step = [21, done, "20"] if day % 3 == 0 else [22 + day % 3 - 1, done]
        missions.append({"missionid": CALENDAR_FIRST + day, "start": first_start + day * DAY,
                         "end": first_start + (day + 1) * DAY - 1, "phaseid": 201 + day % 3, "steps": [step]})
    ids = [CALENDAR_FIRST + day for day in range(CALENDAR_DAYS)]
    return {"missions": missions, "weeks": [ids[0:4], ids[4:11], ids[11:18], ids[18:24]]}


def days_of_campaign(now):
    """One mission a day, today the second; today and the first day done."""
    midnight = now - now % DAY
    first_start = midnight - DAYS_OF_TODAY * DAY
    missions = []
    for day in range(DAYS_OF_DAYS):
        done = 1 if day <= DAYS_OF_TODAY else 0
        missions.append({"missionid": DAYS_OF_FIRST + day, "start": first_start + day * DAY,
                         "end": first_start + (day + 1) * DAY - 1, "phaseid": 201 + day % 3,
                         "steps": [[21 + day % 3, done, str(10 + day)]]})
    return {"missions": missions, "end": first_start + DAYS_OF_DAYS * DAY}


def bodies(options=None, second_phase_done=False):
    """What the player's look at the opt-ins brings, in order."""
    now = int(double_clock.now())
    return [
        {"tags": ["getmissions", "ok"], "payLoad": {"missions": missions(now, options, second_phase_done)}},
        {"tags": ["campaignUpdate"], "payLoad": {
            "teamcollector": {"missions": [{"missionid": TEAM_COLLECTOR_MISSION, "start": now - DAY,
                                            "end": now + 5 * DAY, "steps": [[7, 1], [8, 0, "3"]]}]},
            CALENDAR: calendar_campaign(now), DAYS_OF: days_of_campaign(now)}},
    ]
