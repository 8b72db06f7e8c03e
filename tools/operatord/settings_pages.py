"""The operator double's data for the settings popup's pages.

Off unless --settings (or --showcase) switches it on. Hooked into
operatord.py with one call each from its arguments and its configuration:
the configuration then carries the default quick-bet setup
("betButtonsDefaultSetup": every key "cgNL", "cgPL", "tourNL", "tourPL",
pre-flop big-blind multiples and post-flop pot fractions, -1 minimum, -2 pot,
-3 all-in) and the languages the client offers ("appSupportedLanguagesList",
English and Danish), and the player's profile owns the table backgrounds
1, 2 and 12 of the asset set, 12 marked new, for the backgrounds page. The login's jurisdiction comes from compliance.py
("--jurisdiction DK" for the Danish cases)."""

import copy

BET_BUTTONS_DEFAULT_SETUP = {
    "cgNL": [[2.5, 3, 4, -3], [0.5, 0.75, 1, -3]],
    "cgPL": [[2, 3, 4, -2], [0.33, 0.5, 0.75, -2]],
    "tourNL": [[2, 2.5, 3, -3], [0.25, 0.5, 1, -3]],
    "tourPL": [[2, 3, 3.5, -2], [0.5, 0.66, 1, -2]],
}
SUPPORTED_LANGUAGES = [["English", "en_US"], ["Dansk", "da_DK"]]
# The profile's owned, locked and new table backgrounds.
PROFILE_BACKGROUNDS = [[1, 2, 12], [], [12]]


def add_arguments(parser):
    parser.add_argument("--settings", action="store_true",
                        help="the configuration of the settings pages: the default quick bets, the languages"
                        " and the profile's table backgrounds")


def enabled(double):
    options = double.options
    return bool(getattr(options, "settings", False) or getattr(options, "showcase", False))


def extend_configuration(double, configuration):
    if not enabled(double):
        return
    configuration["betButtonsDefaultSetup"] = copy.deepcopy(BET_BUTTONS_DEFAULT_SETUP)
    configuration["appSupportedLanguagesList"] = copy.deepcopy(SUPPORTED_LANGUAGES)
    profile = double.payloads.get("getplayerprofile", {}).get("profile")
    if isinstance(profile, list) and len(profile) > 4:
        profile[4] = copy.deepcopy(PROFILE_BACKGROUNDS)
