"""The double's loopback ports: a port another double or test server has
picked is passed over while its prosody has not bound it yet, so that no two
prosodies are told to take the same port; and prosody is ready only once it
listens on its ports itself, as prosody runs on without a port it could not
bind, and its client would log in at the other server's."""

import os
import random
import socket
import sys
import tempfile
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



class ProsodyPortsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        # Another process listens on a port before the double's prosody starts.
        self.other = socket.socket()
        self.other.bind(("127.0.0.1", 0))
        self.other.listen()
        self.taken = self.other.getsockname()[1]
        self.prosody = operatord.Prosody(self.folder.name)

    def tearDown(self):
        self.prosody.stop()
        self.other.close()
        self.folder.cleanup()

    def listens_itself(self, port):
        ours = operatord.socket_inodes(self.prosody.process.pid)
        return bool(operatord.listening_inodes(port) & ours)

    def test_a_port_taken_before_the_first_start_is_chosen_again(self):
        for which in ("client_port", "component_port"):
            with self.subTest(port=which):
                setattr(self.prosody, which, self.taken)
                self.prosody.start()
                self.assertNotEqual(getattr(self.prosody, which), self.taken)
                self.assertTrue(self.listens_itself(self.prosody.client_port))
                self.assertTrue(self.listens_itself(self.prosody.component_port))
                self.prosody.stop()
                self.prosody.started = False

    def test_a_restart_keeps_its_ports_and_fails_when_one_was_taken(self):
        self.prosody.start()
        ports = (self.prosody.client_port, self.prosody.component_port)
        self.prosody.stop()
        self.prosody.start()
        self.assertEqual((self.prosody.client_port, self.prosody.component_port), ports)
        self.assertTrue(self.listens_itself(ports[0]))
        self.prosody.stop()
        self.prosody.client_port = self.taken
        with self.assertRaises(RuntimeError):
            self.prosody.start()


if __name__ == "__main__":
    unittest.main()
