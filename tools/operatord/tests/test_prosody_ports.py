"""The double's prosody on its ports: many doubles start side by side in a
test run, and a port chosen by one can be taken by another before its prosody
binds it. A double whose prosody lost a port to another process would log the
client or its component into the other double's prosody, whose accounts and
secret differ."""

import os
import socket
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import operatord  # noqa: E402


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
