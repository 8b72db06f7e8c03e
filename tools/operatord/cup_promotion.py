"""The tournament cup at the test double, with --cup-promotion (or --showcase):

- the configuration's "promotionsService" gains "frenchcup" (the cup's page
  and full view) and "promotionFrenchCup" switches it on for good
  ("activeStatus" 1) with the quarter-final's and final's tags;
- the login reply's "promopriority" puts the cup fifth among the tabs;
- the cached tournament list starts with the cup's two tournaments: the
  quarter-final "Cup Quarter-final" (tags "cup" and "cupqf", 10.00, 90
  seats, a 2.50 bounty, in three hours) and the final "Cup Final" (tags
  "cup" and "cupfinal", 50.00, 9 seats, in two days).
"""

import tournament_lists

CUP = "frenchcup"
QUARTER_FINAL_TAGS = ["cup", "cupqf"]
FINAL_TAGS = ["cup", "cupfinal"]
# (trid, name, buy-in, seats, bounty, hours to the start, tags): beyond the generated list's ids.
TOURNAMENTS = [(9301, "Cup Quarter-final", 1000, 90, 250, 3, QUARTER_FINAL_TAGS),
               (9302, "Cup Final", 5000, 9, 0, 48, FINAL_TAGS)]


def add_arguments(parser):
    parser.add_argument("--cup-promotion", action="store_true",
                        help="with --promotions, the tournament cup and its tournaments (also with --showcase)")


def enabled(options):
    return getattr(options, "cup_promotion", False) or getattr(options, "showcase", False)


def extend_configuration(configuration, options):
    if not enabled(options):
        return
    configuration["promotionsService"]["promotionProviders"].append(
        {"id": CUP, "icon": "promo/leaderboard", "promoTitle": "Poker cup",
         "customDefData": {"containerDefPrefix": "defFrenchCupPromoView"}})
    configuration["promotionFrenchCup"] = {"activeStatus": 1, "tagsQuarterFinal": QUARTER_FINAL_TAGS,
                                           "tagsFinal": FINAL_TAGS}


def extend_session(reply, options):
    if enabled(options):
        reply["tokendata"]["promopriority"][CUP] = 4


def tournaments(update_time):
    """The "trnupdate" records of the cup's tournaments."""
    records = []
    for trid, name, buy_in, seats, bounty, hours, tags in TOURNAMENTS:
        record = tournament_lists.tournament_record(trid, update_time)
        start = update_time + hours * 3600
        record.update({"tname": name, "buyIn": buy_in, "fee": buy_in // 10, "tournamentTags": list(tags),
                       "maximumPlayers": seats, "tournamentStatus": "REGISTERING", "running": False,
                       "time": start, "registrationOpens": update_time - 3600,
                       "registrationCloses": start + 3600, "unregistrationCloses": start})
        if bounty:
            record["bounty"] = {"value": bounty}
        records.append(record)
    return records
