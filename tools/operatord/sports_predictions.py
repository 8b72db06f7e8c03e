"""The sports predictor's legs for its predictions view (--sports-predictions,
also with --showcase).

With the option the campaign takes one pick per event (type 0) and "getLeg"
answers events in every state the view draws: leg 0 two open matches, one
whose pick is confirmed, one won and one lost (a draw picked as an away
win); leg 1 two open matches and a cancelled one (its result lies beyond the
three outcomes). A saved "setLeg" keeps its picks, so that the next "getLeg"
shows them confirmed. The teams are 1-12, the asset set's flags.
"""

import threading

HOUR = 3600
DAY = 24 * HOUR
# Outcomes: 0 home, 1 draw, 2 away.
LEGS = {
    0: [{"id": 1, "teams": [1, 2], "startsIn": 2 * HOUR},
        {"id": 2, "teams": [3, 4], "startsIn": 5 * HOUR},
        {"id": 3, "teams": [5, 6], "startsIn": DAY, "confirmed": True, "selection": 2},
        {"id": 4, "teams": [7, 8], "startsIn": -2 * DAY, "confirmed": True, "selection": 0, "result": 0},
        {"id": 5, "teams": [9, 10], "startsIn": -2 * DAY, "confirmed": True, "selection": 2, "result": 1}],
    1: [{"id": 11, "teams": [11, 12], "startsIn": 2 * DAY},
        {"id": 12, "teams": [2, 5], "startsIn": 2 * DAY + 3 * HOUR},
        {"id": 13, "teams": [4, 9], "startsIn": -DAY, "result": 3}],
}


def add_arguments(parser):
    parser.add_argument("--sports-predictions", action="store_true",
                        help="with --promotions, the sports predictor's legs hold events in every state and keep"
                        " the saved picks (also with --showcase)")


def shown(options):
    return bool(getattr(options, "sports_predictions", False) or getattr(options, "showcase", False))


def _saved(double):
    with double.lock:
        if not hasattr(double, "sports_predictions"):
            double.sports_predictions = {"lock": threading.Lock(), "picks": {}}
        return double.sports_predictions


def leg_events(double, leg, now):
    """The leg's events as "getLeg" answers them, the saved picks confirmed."""
    saved = _saved(double)
    with saved["lock"]:
        picks = dict(saved["picks"].get(leg, {}))
    events = []
    for spec in LEGS.get(leg, []):
        event = {"id": spec["id"], "eventTime": now + spec["startsIn"], "teams": list(spec["teams"])}
        for key in ("confirmed", "selection", "result"):
            if key in spec:
                event[key] = spec[key]
        if spec["id"] in picks:
            event["confirmed"] = True
            event["selection"] = picks[spec["id"]]
        events.append(event)
    return events


def keep_picks(double, leg, predictions):
    """A saved "setLeg": its [event id, outcome] pairs."""
    saved = _saved(double)
    with saved["lock"]:
        legs = saved["picks"].setdefault(leg, {})
        for pair in predictions if isinstance(predictions, list) else []:
            if isinstance(pair, list) and len(pair) == 2 and all(isinstance(v, int) for v in pair):
                legs[pair[0]] = pair[1]
