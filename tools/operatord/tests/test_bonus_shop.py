"""The double's bonus shop: "getbundles" is answered only when the shop is
on and only at its component, with the points pushed after the bundles; a
"buybundle" takes the bundle's price only when the points cover it."""

import os
import sys
import threading
import types
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import bonus_shop  # noqa: E402

CLIENT = "u1@poker.localhost/client"


class FakeDouble:
    """What bonus_shop.py uses of the double, recording what it sends."""

    def __init__(self, **options):
        self.lock = threading.Lock()
        self.options = types.SimpleNamespace(**options)
        self.sent = []
        self.components = types.SimpleNamespace(send_body=lambda sender, to, body: self.sent.append((sender, body)))

    def send_to_client(self, sender, body, to_jid=""):
        self.sent.append((sender, body))

    def pushed_points(self):
        return [body["payLoad"]["balance"] for sender, body in self.sent
                if sender == bonus_shop.NOTIFY_COMPONENT and body["tags"] == ["notify", "bonuspoints"]]


def command(action, **params):
    return {"action": action, "params": params}


class BonusShopTest(unittest.TestCase):
    def test_bundles_are_answered_when_the_shop_is_on_and_asked_at_its_component(self):
        cases = [({"bonus_shop": True}, bonus_shop.BONUS_SHOP_COMPONENT, True),
                 ({"showcase": True}, bonus_shop.BONUS_SHOP_COMPONENT, True),
                 ({}, bonus_shop.BONUS_SHOP_COMPONENT, False),
                 ({"bonus_shop": True}, "status@poker.localhost", False)]
        for options, component, answered in cases:
            with self.subTest(options=options, component=component):
                double = FakeDouble(**options)
                self.assertEqual(bonus_shop.answer_command(double, component, CLIENT, command("getbundles")), answered)
                if not answered:
                    self.assertEqual(double.sent, [])
                    continue
                sender, reply = double.sent[0]
                self.assertEqual((sender, reply["tags"]), (bonus_shop.BONUS_SHOP_COMPONENT, ["getbundles", "ok"]))
                self.assertEqual(len(reply["payLoad"]["bundles"]), len(bonus_shop.BUNDLES))
                self.assertEqual(double.pushed_points(), [bonus_shop.START_POINTS], "the points after the bundles")

    def test_every_page_has_bundles_and_one_costs_more_than_the_starting_points(self):
        types_sent = {b["items"][0]["itemtype"] for b in bonus_shop.BUNDLES}
        self.assertEqual(types_sent, {"cgticket", "jpsngticket", "sngticket", "mttticket", "cashvoucher", "playbonus"})
        self.assertTrue(any(b["price"] > bonus_shop.START_POINTS for b in bonus_shop.BUNDLES))
        self.assertEqual(len({b["bundleid"] for b in bonus_shop.BUNDLES}), len(bonus_shop.BUNDLES))

    def test_a_bought_bundle_costs_its_price_only_when_the_points_cover_it(self):
        double = FakeDouble(bonus_shop=True)
        buy = lambda bundle_id: bonus_shop.on_command(double, bonus_shop.BONUS_SHOP_COMPONENT, CLIENT,  # noqa: E731
                                                      command("buybundle", bundleid=bundle_id, locale="en_US"))
        buy(501)
        buy("541")
        buy(503)
        buy(999)
        self.assertEqual(double.pushed_points(), [1200, 500], "2500 is more than 500; 999 is no bundle")
        self.assertEqual(bonus_shop.state_of(double).points, 500)


if __name__ == "__main__":
    unittest.main()
