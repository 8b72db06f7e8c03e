"""The double's sports predictor legs for the predictions view: only with
the option or --showcase, every event state of the view in the shape the
client's provider reads, and the saved picks kept (not the closed leg's)."""

import argparse
import json
import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import promotions  # noqa: E402

NOW = 1700000000


class Double:
    def __init__(self, **options):
        self.options = argparse.Namespace(**options)
        self.lock = threading.Lock()


def reply(double, action, **params):
    body = promotions.sports_predictor_reply(action, dict(params, gameId="sportspredictor"), NOW, double)
    # Through the wire form, as the client gets it.
    return json.loads(json.dumps(body))


def states(events):
    """Each event's state as the view derives it."""
    out = []
    for event in events:
        result = event.get("result", -1)
        if result >= 3:
            out.append("cancelled")
        elif result >= 0:
            out.append("won" if event.get("selection") == result else "lost")
        elif event.get("confirmed"):
            out.append("confirmed %d" % event["selection"])
        else:
            out.append("open" if event["eventTime"] > NOW else "closed")
    return out


class SportsPredictionsTest(unittest.TestCase):
    def test_the_option_or_the_showcase_serve_the_view_s_legs(self):
        for options, type_, leg0 in [({}, 1, ["open"] * 5),
                                     ({"sports_predictions": True}, 0,
                                      ["open", "open", "confirmed 2", "won", "lost"]),
                                     ({"showcase": True}, 0, ["open", "open", "confirmed 2", "won", "lost"])]:
            with self.subTest(options=options):
                double = Double(**options)
                campaigns = reply(double, "getcampaigns")["payLoad"]["campaigns"]
                self.assertEqual(campaigns[0]["type"], type_)
                self.assertEqual(states(reply(double, "getLeg", leg=0)["payLoad"]["predictions"]), leg0)

    def test_every_event_has_two_teams_and_a_time(self):
        double = Double(sports_predictions=True)
        for leg in (0, 1):
            for event in reply(double, "getLeg", leg=leg)["payLoad"]["predictions"]:
                self.assertEqual(len(event["teams"]), 2)
                self.assertTrue(all(1 <= team <= 12 for team in event["teams"]), "the asset set's flags")
                self.assertIsInstance(event["eventTime"], int)
        self.assertEqual(states(reply(double, "getLeg", leg=1)["payLoad"]["predictions"]),
                         ["open", "open", "cancelled"])

    def test_a_saved_leg_keeps_its_picks_and_the_closed_leg_answers_its_error(self):
        double = Double(sports_predictions=True)
        saved = reply(double, "setLeg", leg=0, campaignId="worldcup", predictions=[[1, 0], [2, 1]])
        self.assertEqual(saved["tags"], ["setLeg", "ok"])
        events = reply(double, "getLeg", leg=0)["payLoad"]["predictions"]
        self.assertEqual(states(events)[:2], ["confirmed 0", "confirmed 1"])
        failed = reply(double, "setLeg", leg=1, predictions=[[11, 2]])
        self.assertEqual(failed["payLoad"]["errorcode"], "LEG_CLOSED")
        self.assertEqual(states(reply(double, "getLeg", leg=1)["payLoad"]["predictions"])[0], "open")
        self.assertEqual(states(reply(Double(sports_predictions=True), "getLeg", leg=0)["payLoad"]["predictions"])[0],
                         "open", "each double keeps its own picks")


if __name__ == "__main__":
    unittest.main()
