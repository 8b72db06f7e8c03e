"""The double's loopback ports: a port another double or test server has
picked is passed over while its prosody has not bound it yet, so that no two
prosodies are told to take the same port."""

import os
import random
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import operatord  # noqa: E402


class FreePortTest(unittest.TestCase):
    def tearDown(self):
        for claim in operatord.PORT_CLAIMS:
            claim.close()
        operatord.PORT_CLAIMS.clear()

    def test_a_port_picked_by_another_server_is_passed_over_although_it_still_binds(self):
        picked = operatord.free_port()
        # The first pick is the one another server holds; nothing listens on it.
        draws = iter([picked, picked])
        randint = random.randint

        def draw(low, high):
            return next(draws, None) or randint(low, high)

        with mock.patch.object(operatord.random, "randint", draw):
            port = operatord.free_port()
        self.assertNotEqual(port, picked)
        self.assertTrue(20000 <= port <= 32767)
        self.assertIsNone(operatord.claim_port(port), "held for the double's life")
        self.assertIsNone(operatord.claim_port(picked))

    def test_a_claim_goes_with_its_holder(self):
        port = operatord.free_port()
        operatord.PORT_CLAIMS.pop().close()
        claim = operatord.claim_port(port)
        self.assertIsNotNone(claim)
        claim.close()


if __name__ == "__main__":
    unittest.main()
