#!/usr/bin/python3
"""The operator test double: the operator's HTTP services and XMPP components
on loopback, for end-to-end runs of the client and for demo mode.

It starts its own prosody (tools/prosody), serves the client configuration,
the platform login, the settings service, the links configuration and any
file a test puts on it, answers the client's XMPP commands from an external
component, replays scripted table conversations and records everything it
received. It prints one JSON line with its ports and addresses, then runs
until its standard input closes (or SIGTERM). README.md states every choice
it makes where the protocol leaves one open.
"""

import argparse
import asyncio
import copy
import ctypes
import http.server
import json
import logging
import os
import random
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

import slixmpp

import bonus_shop
import buyins
import casino
import cash_tables
import fast_cash
import figures
import game_lab
import hand_history
import client_services
import compliance
import identities
import promotions
import dashboard
import double_clock
import jackpot_extras
import jackpot_queues
import jackpot_tables
import leaderboards
import lobby_lists
import login_pages
import mtt_buyins
import mtt_lobby
import mtt_schedule
import mtt_notices
import mtt_tables
import mtt_knockouts
import notifications
import replays
import session_endings
import settings_pages
import startup_failures
import sng_tables
import sng_lobby
import table_services
import tickets
import web_pages
# The lobby's deposit page.
import deposit_page
import mailbox_page
# The promotion games' component.
import promo_games
from dealer import hooks as dealer

HERE = os.path.dirname(os.path.abspath(__file__))
PROSODY_DIR = os.path.join(os.path.dirname(HERE), "prosody")

XMPP_DOMAIN = "localhost"
COMPONENT_DOMAIN = "poker.localhost"
COMPONENT_KEYS = ["statusjid", "notifyjid", "achjid", "bshopjid", "cgctrljid", "tourctrljid", "cashmonjid",
                  "monitorjid", "hudjid", "promogamejid", "labjid"]
# The client logs in with this resource (SXmppConnectionSettings), so a
# scripted message can reach it before it has sent anything.
CLIENT_RESOURCE = "client"

# Tickets and the players they log in; REG and ALIAS ask for a registration first.
PLAYERS = {"T1": "u1", "demo": "u1", "REG": "u2"}
REGISTRATION_TICKETS = ("REG", "ALIAS")
AVAILABLE_AVATARS = [1, 2, 3]

# Replies to commands whose "ok" needs more than an empty payLoad.
DEFAULT_PAYLOADS = {
    "getbuyins": {"buyins": []},
    "getplayerprofile": {"profile": identities.profile_array(identities.DEFAULT_STATE["profile"])},
    **sng_lobby.DEFAULT_PAYLOADS,
    **lobby_lists.DEFAULT_PAYLOADS,
    **fast_cash.DEFAULT_PAYLOADS,
}


def component_address(key):
    """The address of a component key of the login reply ("statusjid" -> "status@poker.localhost")."""
    return key.replace("jid", "") + "@" + COMPONENT_DOMAIN


# The claims on the ports this double took, held for its life (see free_port).
PORT_CLAIMS = []


def claim_port(port):
    """The claim on a loopback port among the test servers of this machine: an
    abstract socket named after the port, which only one process can hold and
    which goes with it. None when another server holds it."""
    claim = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        claim.bind("\0tnd-loopback-port-%d" % port)
    except OSError:
        claim.close()
        return None
    return claim


def free_port():
    """A port prosody can take a moment later. The kernel's own choice comes
    from the range it also gives to outgoing connections and to the next
    caller, so a random port below that range that binds now is taken. Another
    double or test server picks from the same range: each claims its ports
    first, or two of them could find the same port free before either prosody
    took it, and the one that lost it would look ready on the other's port,
    whose accounts refuse its client's login."""
    while True:
        port = random.randint(20000, 32767)
        claim = claim_port(port)
        if claim is None:
            continue
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                claim.close()
                continue
        PORT_CLAIMS.append(claim)
        return port


def listening_inodes(port):
    """The inodes of the sockets listening on a TCP port, from the kernel's tables."""
    inodes = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table, encoding="ascii") as lines:
                next(lines, None)
                for line in lines:
                    fields = line.split()
                    if len(fields) > 9 and fields[3] == "0A" and int(fields[1].rsplit(":", 1)[1], 16) == port:
                        inodes.add(fields[9])
        except OSError:
            continue
    return inodes


def socket_inodes(pid):
    """The inodes of the sockets a process holds open."""
    folder = "/proc/%d/fd" % pid
    inodes = set()
    try:
        names = os.listdir(folder)
    except OSError:
        return inodes
    for name in names:
        try:
            target = os.readlink(os.path.join(folder, name))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[len("socket:["):-1])
    return inodes


# Loaded once: a child forked from a threaded double may not load a library.
LIBC = ctypes.CDLL("libc.so.6", use_errno=True)


def die_with_parent():
    """Returns what a child runs before exec so that it gets SIGKILL when the
    double dies, even if the double died before the child asked for it."""
    PR_SET_PDEATHSIG = 1
    parent = os.getpid()

    def ask():
        LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
        if os.getppid() != parent:
            os._exit(1)
    return ask


class Journal:
    """Everything the double received, in order, waited on by the control endpoints."""

    def __init__(self):
        self._records = []
        self._changed = threading.Condition()

    def add(self, record):
        with self._changed:
            record["seq"] = len(self._records)
            self._records.append(record)
            self._changed.notify_all()

    def wait(self, matches, count, timeout_seconds):
        with self._changed:
            self._changed.wait_for(lambda: len([r for r in self._records if matches(r)]) >= count, timeout_seconds)
            return [r for r in self._records if matches(r)]


class Prosody:
    """A prosody of the double's own on free loopback ports, in a temporary folder."""

    def __init__(self, folder):
        self.folder = folder
        self.client_port = free_port()
        self.component_port = free_port()
        self.component_secret = secrets.token_hex(12)
        self.config_file = os.path.join(folder, "prosody.cfg.lua")
        self.process = None
        self.started = False

    def start(self):
        """Starts prosody on its ports. On the first start a port that another
        process took between its choice and prosody's bind (a double of another
        test, whose accounts and secret differ) is chosen again; a restart
        keeps its ports, which the client and the component come back to."""
        for _ in range(10):
            if self._start_once():
                self.started = True
                return
            if self.started:
                raise RuntimeError("another process took prosody's ports during its restart")
            self.client_port = free_port()
            self.component_port = free_port()
        raise RuntimeError("prosody's ports were taken at every try")

    def _start_once(self):
        with open(os.path.join(PROSODY_DIR, "prosody.cfg.lua.in"), encoding="utf-8") as template:
            text = template.read()
        data_dir = os.path.join(self.folder, "data")
        os.makedirs(os.path.join(data_dir, "certs"), exist_ok=True)
        values = {"@TLS@": "", "@TLS_MODULE@": "", "@DATA_DIR@": data_dir, "@PLUGIN_DIR@": PROSODY_DIR,
                  "@C2S_PORT@": str(self.client_port), "@COMPONENT_PORT@": str(self.component_port),
                  "@COMPONENT_DOMAIN@": COMPONENT_DOMAIN, "@COMPONENT_SECRET@": self.component_secret,
                  "@REQUIRE_ENCRYPTION@": "false"}
        for name, value in values.items():
            text = text.replace(name, value)
        with open(self.config_file, "w", encoding="utf-8") as config:
            config.write(text)
        output = open(os.path.join(self.folder, "prosody-output.txt"), "ab")
        self.process = subprocess.Popen(["prosody", "--config", self.config_file, "-F"], stdin=subprocess.DEVNULL,
                                        stdout=output, stderr=output, preexec_fn=die_with_parent())
        # Only a hang's guard: a loaded machine starts prosody slowly.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            ports = self._ports_state()
            if ports == "taken":
                self.stop()
                return False
            if ports == "ours":
                return True
            if self.process.poll() is not None:
                raise RuntimeError("prosody ended at start; see " + self.folder)
            # prosody gives no other sign of readiness than its open ports.
            time.sleep(0.02)
        raise RuntimeError("prosody did not open its ports")

    def add_account(self, user, password):
        result = subprocess.run(["prosodyctl", "--config", self.config_file, "register", user, XMPP_DOMAIN, password],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                preexec_fn=die_with_parent())
        if result.returncode != 0:
            raise RuntimeError("prosodyctl could not register " + user)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def _ports_state(self):
        """"ours" once prosody listens on both ports, "taken" when another
        process listens on one of them, else "waiting"."""
        # The listeners first: a socket prosody opens between the two reads
        # is then among its own, never taken for another process's.
        listening = [listening_inodes(port) for port in (self.client_port, self.component_port)]
        ours = socket_inodes(self.process.pid)
        if any(inodes and not inodes & ours for inodes in listening):
            return "taken"
        return "ours" if all(inodes & ours for inodes in listening) else "waiting"


class ScriptPlayer:
    """Replays one JSON-lines script: {"from": "table"|"hand"|JID, "body": {...}} lines are sent to
    the client, {"expect": {"to", "action", "params"}} lines wait for the client's command,
    {"pause": S} lines wait S seconds (the server's pause between two hands), {"gate": NAME}
    lines pass unless a test closed that gate (then they wait until it opens, at most the expect
    time-out). A sent line may carry "then": f (set by a module, never read from a file), called
    once it is sent."""

    def __init__(self, double, lines, addresses, timeout_seconds):
        self.double = double
        self.lines = lines
        self.addresses = addresses
        self.timeout_seconds = timeout_seconds
        self.state = "running"
        self.error = ""
        self.position = 0
        self.scripted = False
        self._changed = threading.Condition()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def start(self):
        self._thread.start()

    def status(self, wait_seconds):
        with self._changed:
            self._changed.wait_for(lambda: self.state != "running", wait_seconds)
            return {"state": self.state, "error": self.error, "position": self.position}

    def _address(self, name):
        if name in COMPONENT_KEYS:
            return component_address(name)
        return self.addresses.get(name, name)

    def _run(self):
        seen = self.double.journal.wait(lambda r: True, 0, 0)
        cursor = len(seen)
        for index, line in enumerate(self.lines):
            self.position = index
            if "from" in line:
                self.double.send_to_client(self._address(line["from"]), line.get("body", {}))
                if "then" in line:
                    line["then"]()
                continue
            if "pause" in line:
                time.sleep(float(line["pause"]))
                continue
            if "gate" in line:
                if not self.double.gate(line["gate"]).wait(self.timeout_seconds):
                    self._finish("failed", "line %d: gate %s never opened" % (index + 1, line["gate"]))
                    return
                continue
            expected = line.get("expect", {})
            to = self._address(expected.get("to", ""))
            found = self._wait_for_command(to, expected, cursor)
            if found is None:
                self._finish("failed", "line %d: no %s to %s with %s" % (
                    index + 1, expected.get("action"), to, json.dumps(expected.get("params"))))
                return
            cursor = found["seq"] + 1
        self._finish("done", "")

    def _wait_for_command(self, to, expected, cursor):
        def matches(record):
            return (record["seq"] >= cursor and record["kind"] == "xmpp" and record.get("to") == to and
                    record.get("action") == expected.get("action"))
        found = self.double.journal.wait(matches, 1, self.timeout_seconds)
        if not found:
            return None
        command = found[0]
        if "params" in expected and command.get("params") != expected["params"]:
            self.error = "params differ: got %s" % json.dumps(command.get("params"))
            return None
        return command

    def _finish(self, state, error):
        with self._changed:
            self.state = state
            self.error = self.error or error
            self._changed.notify_all()


class Components(slixmpp.ComponentXMPP):
    """The external component that owns every component, table and hand address."""

    def __init__(self, double, secret, port):
        super().__init__(COMPONENT_DOMAIN, secret, "127.0.0.1", port)
        self.double = double
        self.ready = threading.Event()
        self.add_event_handler("session_start", lambda _: self.ready.set())
        self.add_event_handler("message", self.on_message)
        # The hero's seat at each (client, instance), from the "p" of the
        # table messages sent: a table names the seat an emote came from.
        self.hero_seats = {}
        self.seats_lock = threading.Lock()
        # After a restart of prosody the component connects again. A failed
        # attempt is not answered here: slixmpp schedules the next one itself,
        # and a second chain of attempts would keep cancelling it.
        self.add_event_handler("disconnected", lambda _: self._connect_again())

    def _connect_again(self):
        if self.double.stopping:
            return
        self.ready.clear()
        self.loop.call_later(0.1, self.connect)

    def on_message(self, message):
        body = message["body"]
        record = {"kind": "xmpp", "from": str(message["from"]), "to": str(message["to"].bare), "body": body}
        try:
            command = json.loads(body)
        except ValueError:
            command = None
        if isinstance(command, dict):
            record["action"] = command.get("action")
            record["params"] = command.get("params")
        if not table_services.is_monitor_sender(self.double, message["from"]):
            self.double.client_jid = str(message["from"])
        self.double.journal.add(record)
        if isinstance(command, dict) and isinstance(command.get("action"), str):
            self.double.answer_command(str(message["to"].bare), str(message["from"]), command)

    def send_body(self, from_jid, to_jid, body):
        self._note_hero_seat(to_jid, body)
        self.send_message(mto=to_jid, mfrom=from_jid, mbody=json.dumps(body), mtype="normal")

    def hero_seat(self, client, instance):
        """The hero's seat last sent to the client at the instance, or None."""
        with self.seats_lock:
            return self.hero_seats.get((str(client), instance))

    def _note_hero_seat(self, to_jid, body):
        payload = body.get("payLoad") if isinstance(body, dict) else None
        position = payload.get("p") if isinstance(payload, dict) else None
        if not isinstance(position, list) or len(position) < 2 or not isinstance(position[1], int):
            return
        with self.seats_lock:
            self.hero_seats[(str(to_jid), payload.get("instance"))] = position[1]


class OperatorDouble:
    def __init__(self, folder, options):
        self.folder = folder
        self.options = options
        self.startup_failure = getattr(options, "startup_failure", None) or ""
        self.journal = Journal()
        self.prosody = Prosody(folder)
        self.tokens = {}
        self.http_port = 0
        self.loop = None
        self.components = None
        self.client_jid = ""
        self.files = {}
        self.failures = {}
        # The scripts' gates by name, each an event set while it is open.
        self.gates = {}
        self.payloads = copy.deepcopy(DEFAULT_PAYLOADS)
        self.players = {}
        self.player = None
        # Each player's last "/poker/setsettings" settings, by "playerid".
        self.player_settings = {}
        self.lock = threading.Lock()
        self.configuration = {}
        self.stopping = False

    def gate(self, name):
        """The named gate of the scripts, open until a test closes it."""
        with self.lock:
            if name not in self.gates:
                self.gates[name] = threading.Event()
                self.gates[name].set()
            return self.gates[name]

    def base_url(self):
        return "http://127.0.0.1:%d" % self.http_port

    def store_settings(self, request):
        """Keeps the settings of a "/poker/setsettings" body; False when it names no player or holds no object."""
        player = str(request.get("playerid", ""))
        settings = request.get("settings")
        if not player or not isinstance(settings, dict):
            return False
        with self.lock:
            self.player_settings[player] = copy.deepcopy(settings)
        return True

    def settings_of(self, request):
        """What "/poker/getsettings" answers: the player's last stored settings, else none."""
        with self.lock:
            return copy.deepcopy(self.player_settings.get(str(request.get("playerid", "")), {}))

    def default_configuration(self):
        base = self.base_url()
        configuration = {
            "gettoken": base + "/poker/gettoken",
            "linksconfig": base + "/links",
            "userStartupService": {"waitMessages": []},
            "pokerTablesManager": {},
            "cashGamesAutoTopUpExcludedJurisdictions": [],
            "clientVersions": {"minimum": "1.0.0", "latest": "1.0.0", "downloadUrl": base + "/download"},
        }
        if self.options.login_page:
            configuration["loginpage"] = base + "/login/demo"
        startup_failures.extend_configuration(self, configuration, base)
        if self.options.new_feature_balloon:
            # The operator's switch of the lobby's new-feature balloon.
            configuration["showLobbyNewFeatureInfoBalloon"] = True
        if self.options.one_window:
            # Tables open tabbed in the lobby's window instead of windows of their own.
            configuration["oneWindowMode"] = True
        client_services.extend_configuration(configuration, base)
        notifications.extend_configuration(configuration)
        compliance.extend_configuration(self, configuration, base)
        lobby_lists.extend_configuration(self, configuration, base)
        replays.extend_configuration(configuration, base)
        web_pages.extend_configuration(self, configuration, base)
        deposit_page.extend_configuration(self, configuration, base)
        mailbox_page.extend_configuration(configuration, base)
        promotions.extend_configuration(self, configuration, base)
        dashboard.extend_configuration(promotions.enabled(self), configuration)
        mtt_lobby.extend_configuration(self, configuration)
        casino.extend_configuration(self, configuration, base)
        settings_pages.extend_configuration(self, configuration)
        return configuration

    def session(self, player):
        reply = {
            "status": "ok",
            "xmpp": {"username": player, "password": self.tokens[player], "server": "127.0.0.1",
                     "port": self.prosody.client_port, "domain": XMPP_DOMAIN},
            "servertime": int(double_clock.now()),
            "jurisdiction": "fr", "country": "FR",
            "tokendata": {"promopriority": {}, "lastlogin": int(double_clock.now()) - 3600, "locale": "fr_FR",
                          "newplayer": player != "u1", "jurisdiction": "fr", "country": "FR"},
            "promoeligibility": {}, "leaderboards": {"feeds": []}, "specialmissions": {}, "loyalty": "",
            "maxidentities": 1,
        }
        for key in COMPONENT_KEYS:
            reply[key] = component_address(key)
        table_services.extend_session(self, reply, player)
        compliance.extend_session(self, reply)
        promotions.extend_session(self, reply)
        return reply

    def login_reply(self, request):
        registration = identities.login_reply(self, request, PLAYERS)
        if registration is not None:
            return registration
        ticket = request.get("ticket")
        notifications.on_login(self, ticket)
        compliance.on_login(self, ticket)
        with_identity = "alias" in request and "avatarid" in request
        if ticket in REGISTRATION_TICKETS and not with_identity:
            return {"status": "error", "errorcode": "REGISTRATION_NEEDED",
                    "details": {"availableavatars": AVAILABLE_AVATARS}}
        if ticket == "ALIAS":
            return {"status": "error", "errorcode": "ALIAS_RESERVED", "details": {"alias": request.get("alias")}}
        if ticket in PLAYERS:
            return self.session(PLAYERS[ticket])
        return {"status": "error", "errorcode": "INVALID_TICKET", "details": {"message": "Unknown ticket"}}

    def answer_command(self, component, client, command):
        compliance.on_command(self, client)
        # Its own component only: its "login" and "play" are no table's.
        if promo_games.answer_command(self, component, client, command):
            return
        if dealer.on_command(self, component, client, command):
            return
        cash_tables.on_command(self, component, client, command)
        mtt_tables.on_command(self, component, client, command)
        mtt_notices.on_command(self, component, client, command)
        mtt_knockouts.on_command(self, component, client, command)
        sng_tables.on_command(self, component, client, command)
        if not jackpot_queues.refuse(self, component, client, command):
            jackpot_tables.on_command(self, component, client, command)
        lobby_lists.on_command(self, component, client, command)
        mtt_lobby.on_command(self, component, client, command)
        bonus_shop.on_command(self, component, client, command)
        if bonus_shop.answer_command(self, component, client, command):
            return
        if buyins.answer_command(self, component, client, command):
            return
        if mtt_buyins.answer_command(self, component, client, command):
            return
        if jackpot_extras.answer_command(self, component, client, command):
            return
        if mtt_schedule.answer_command(self, component, client, command):
            return
        if table_services.answer_command(self, component, client, command):
            return
        if client_services.answer_command(self, component, client, command):
            return
        if identities.answer_command(self, component, client, command):
            return
        if promotions.answer_command(self, component, client, command):
            return
        if notifications.answer_command(self, component, client, command):
            return
        if compliance.answer_command(self, component, client, command):
            return
        if game_lab.answer_command(self, component, client, command):
            return
        if casino.answer_command(self, component, client, command):
            return
        action = command["action"]
        with self.lock:
            payload = copy.deepcopy(self.payloads.get(action, {}))
        promotions.complete_payload(self, action, payload)
        params = command.get("params")
        if action in ("leave", "jointables") and isinstance(params, dict) and isinstance(payload, dict):
            # The answer names the table that left or joined, as the server's
            # does: an answer without an instance is every table's, and each
            # cash table would take the cash-game control's address for its own.
            for key in ("instance", "tid"):
                if key in params:
                    payload.setdefault(key, params[key])
        self.components.send_body(component, client, {"tags": [action, "ok"], "payLoad": payload})

    def send_to_client(self, from_jid, body, to_jid=""):
        to = to_jid or self.client_jid or ("u1@%s/%s" % (XMPP_DOMAIN, CLIENT_RESOURCE))
        self.loop.call_soon_threadsafe(self.components.send_body, from_jid, to, body)

    def start(self):
        self.prosody.start()
        for player in sorted(set(PLAYERS.values())):
            # The session token is the player's XMPP password.
            self.tokens[player] = secrets.token_urlsafe(24)
            self.prosody.add_account(player, self.tokens[player])
        table_services.add_accounts(self, sorted(set(PLAYERS.values())))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", self.options.port), make_handler(self))
        server.daemon_threads = True
        self.http_port = server.server_address[1]
        self.configuration = self.default_configuration()
        identities.configure(self)
        tickets.configure(self)
        promotions.configure(self)
        dashboard.configure(self)
        compliance.configure(self)
        if self.options.config:
            with open(self.options.config, encoding="utf-8") as extra:
                self.merge_configuration(json.load(extra))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.loop = asyncio.new_event_loop()
        asyncio.set_event_loop(self.loop)
        self.components = Components(self, self.prosody.component_secret, self.prosody.component_port)
        self.components.connect()
        self.loop.run_until_complete(self._wait_ready())
        for script in self.options.script or []:
            self.play(script)

    async def _wait_ready(self):
        # A loaded machine (a whole test suite at once) can take many seconds.
        for _ in range(6000):
            if self.components.ready.is_set():
                return
            await asyncio.sleep(0.01)
        raise RuntimeError("the component did not connect to prosody")

    def announce(self):
        line = {"http": self.http_port, "xmpp": self.prosody.client_port,
                "component": self.prosody.component_port, "config": self.base_url() + "/config",
                "domain": XMPP_DOMAIN, "componentDomain": COMPONENT_DOMAIN}
        sys.stdout.write(json.dumps(line) + "\n")
        sys.stdout.flush()

    def run_until_stdin_closes(self):
        # Unbuffered: a buffered read still blocked here at exit holds the
        # reader's lock, and the interpreter's shutdown aborts on it.
        def watch():
            while os.read(sys.stdin.fileno(), 4096):
                pass
            self.loop.call_soon_threadsafe(self.loop.stop)
        threading.Thread(target=watch, daemon=True).start()
        self.loop.add_signal_handler(signal.SIGTERM, self.loop.stop)
        self.loop.run_forever()

    def stop(self):
        self.stopping = True
        self.prosody.stop()

    def restart_xmpp(self):
        """Stops prosody and starts it again on the same ports and accounts; the
        client's connection and the component connect again by themselves."""
        self.on_xmpp_thread(lambda: (self.prosody.stop(), self.prosody.start()))

    def stop_xmpp(self):
        """Stops prosody until start_xmpp: the client's connection is lost
        and keeps trying to come back."""
        self.on_xmpp_thread(self.prosody.stop)

    def start_xmpp(self):
        """Starts the stopped prosody again on the same ports and accounts and
        waits until the component is connected to it again."""
        self.on_xmpp_thread(self.prosody.start)
        if not self.components.ready.wait(30):
            raise RuntimeError("the component did not connect to prosody again")

    def on_xmpp_thread(self, action):
        """Runs the prosody action on the event loop's thread and waits for it:
        prosody is started there, as that thread lives as long as the double
        and prosody dies with the thread that started it."""
        done = threading.Event()
        failure = []

        def run():
            try:
                action()
            except RuntimeError as error:
                failure.append(str(error))
            done.set()
        self.loop.call_soon_threadsafe(run)
        done.wait(30)
        if failure or not done.is_set():
            raise RuntimeError(failure[0] if failure else "prosody did not answer")

    def merge_configuration(self, changes):
        with self.lock:
            for key, value in changes.items():
                if value is None:
                    self.configuration.pop(key, None)
                else:
                    self.configuration[key] = value

    def play(self, path, addresses=None):
        with open(path, encoding="utf-8") as script:
            lines = [json.loads(line) for line in script if line.strip()]
        return self.play_lines(lines, addresses, scripted=True)

    def play_lines(self, lines, addresses=None, scripted=False):
        names = {"table": "table-4711@" + COMPONENT_DOMAIN, "hand": "hand-4711@" + COMPONENT_DOMAIN}
        names.update(addresses or {})
        player = ScriptPlayer(self, lines, names, self.options.expect_timeout)
        player.scripted = scripted
        with self.lock:
            # A script of a test plays its table alone: a module's own table
            # script for a command it expected would greet the client again.
            if not scripted and self.player and self.player.scripted and self.player.state == "running":
                return self.player
            self.player = player
        player.start()
        return player


def make_handler(double):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "operatord/1"

        def log_message(self, *args):
            if double.options.verbose:
                super().log_message(*args)

        def do_GET(self):
            self.dispatch("GET")

        def do_POST(self):
            self.dispatch("POST")

        def dispatch(self, method):
            url = urllib.parse.urlsplit(self.path)
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length else b""
            query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
            if url.path.startswith("/control/"):
                self.control(method, url.path[len("/control/"):], query, body)
                return
            double.journal.add({"kind": "http", "method": method, "path": url.path, "query": query,
                                "contentType": self.headers.get("Content-Type", ""),
                                "body": body.decode("utf-8", "replace")})
            if self.fail_if_asked(url.path):
                return
            self.serve(method, url.path, body)

        def fail_if_asked(self, path):
            with double.lock:
                failure = double.failures.get(path)
                if not failure or failure["count"] == 0:
                    return False
                failure["count"] -= 1
            if failure["status"] == 0:
                # A refused reply: the connection closes without an answer.
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return True
            self.reply(failure["status"], failure.get("body", "").encode(), "text/plain")
            return True

        def serve(self, method, path, body):
            if startup_failures.serve(double, self, path):
                return
            if path == "/config" and method == "GET":
                with double.lock:
                    self.reply_json(200, double.configuration)
                return
            if path == "/poker/gettoken" and method == "POST":
                self.reply_json(200, double.login_reply(self.json_body(body)))
                return
            if path == "/poker/getsettings":
                self.reply_json(200, {"status": "ok", "settings": double.settings_of(self.json_body(body))})
                return
            if path == "/poker/setsettings":
                double.store_settings(self.json_body(body))
                self.reply_json(200, {"status": "ok"})
                return
            if path.startswith("/links/") and path.endswith(".json"):
                self.reply_json(200, {})
                return
            if path == "/download":
                self.reply(200, b"<html><body>Download</body></html>", "text/html")
                return
            if login_pages.serve(self, path):
                return
            if web_pages.serve(self, path):
                return
            if deposit_page.serve(self, path):
                return
            if mailbox_page.serve(self, path):
                return
            if identities.serve(self, path):
                return
            if promotions.serve(double, self, method, path):
                return
            if leaderboards.serve(double, self, method, path, body, promotions.enabled(double)):
                return
            if hand_history.serve_exports(double, self, method, path):
                return
            if table_services.serve(double, self, method, path, body):
                return
            if compliance.serve(self, double, method, path):
                return
            if lobby_lists.serve(double, self, method, path):
                return
            if mtt_lobby.serve(double, self, method, path):
                return
            if replays.serve(double, self, method, path, body):
                return
            if hand_history.serve(double, self, method, path, body):
                return
            if casino.serve(double, self, method, path, body):
                return
            if tickets.serve(double, self, method, path, body):
                return
            with double.lock:
                served = double.files.get(path)
            if served is None:
                self.reply(404, b"not found\n", "text/plain")
                return
            self.reply(200, served[0], served[1])

        def control(self, method, name, query, body):
            timeout = int(query.get("timeout_ms", "5000")) / 1000.0
            if name == "config" and method == "POST":
                double.merge_configuration(self.json_body(body))
                self.reply_json(200, {"ok": True})
            elif name == "fail" and method == "POST":
                request = self.json_body(body)
                with double.lock:
                    double.failures[request["path"]] = {"status": int(request.get("status", 500)),
                                                        "count": int(request.get("count", 1)),
                                                        "body": request.get("body", "")}
                self.reply_json(200, {"ok": True})
            elif name == "script-gate" and method == "POST":
                request = self.json_body(body)
                gate = double.gate(request["name"])
                if request.get("closed"):
                    gate.clear()
                else:
                    gate.set()
                self.reply_json(200, {"ok": True})
            elif name == "file" and method == "POST":
                with double.lock:
                    double.files[query["path"]] = (body, query.get("type", "application/octet-stream"))
                self.reply_json(200, {"ok": True})
            elif name == "payload" and method == "POST":
                request = self.json_body(body)
                with double.lock:
                    double.payloads[request["action"]] = request.get("payLoad", {})
                self.reply_json(200, {"ok": True})
            elif name == "received":
                self.reply_json(200, self.received(query, timeout))
            elif name == "send" and method == "POST":
                request = self.json_body(body)
                double.send_to_client(request["from"], request.get("body", {}), request.get("to", ""))
                self.reply_json(200, {"ok": True})
            elif name == "script" and method == "POST":
                request = self.json_body(body)
                double.play(request["file"], request.get("addresses"))
                self.reply_json(200, {"ok": True})
            elif name == "script":
                with double.lock:
                    player = double.player
                self.reply_json(200, player.status(timeout) if player else {"state": "none"})
            elif name == "restart-xmpp" and method == "POST":
                double.restart_xmpp()
                self.reply_json(200, {"ok": True})
            elif name == "stop-xmpp" and method == "POST":
                double.stop_xmpp()
                self.reply_json(200, {"ok": True})
            elif name == "start-xmpp" and method == "POST":
                double.start_xmpp()
                self.reply_json(200, {"ok": True})
            elif name == "end-session" and method == "POST":
                request = self.json_body(body)
                ended = session_endings.end_session(double, request.get("how"), request.get("player", "u1"),
                                                     XMPP_DOMAIN, CLIENT_RESOURCE)
                self.reply_json(200 if ended else 400, {"ok": ended})
            elif startup_failures.control(double, self, method, name, body):
                pass
            elif table_services.control(double, self, method, name, query, body):
                pass
            elif jackpot_extras.control(double, self, method, name, body):
                pass
            elif jackpot_queues.control(double, self, method, name, body):
                pass
            elif buyins.control(double, self, method, name, body):
                pass
            elif bonus_shop.control(double, self, method, name, body):
                pass
            elif mtt_buyins.control(double, self, method, name, body):
                pass
            elif client_services.control(double, self, method, name, query, body):
                pass
            elif identities.control(double, self, method, name, body):
                pass
            elif promotions.control(double, self, method, name, body):
                pass
            elif notifications.control(double, self, method, name, body):
                pass
            elif compliance.control(double, self, method, name, body):
                pass
            elif lobby_lists.control(double, self, method, name, body):
                pass
            elif game_lab.control(double, self, method, name, body):
                pass
            elif promo_games.control(double, self, method, name, body):
                pass
            elif cash_tables.control(double, self, method, name, body):
                pass
            elif mtt_tables.control(double, self, method, name, body):
                pass
            elif mtt_knockouts.control(double, self, method, name, body):
                pass
            elif mtt_lobby.control(double, self, method, name, body):
                pass
            elif sng_tables.control(double, self, method, name, body) or \
                    jackpot_tables.control(double, self, method, name, body):
                pass
            elif replays.control(double, self, method, name, body):
                pass
            elif hand_history.control(double, self, method, name, body):
                pass
            elif tickets.control(double, self, method, name, body):
                pass
            elif dashboard.control(double, self, method, name, body):
                pass
            elif dealer.control(double, self, method, name, body):
                pass
            elif figures.control(double, self, method, name, query):
                pass
            elif name == "tokens":
                # For tests that must prove a token never reached a log.
                self.reply_json(200, double.tokens)
            else:
                self.reply(404, b"no such control\n", "text/plain")

        def received(self, query, timeout):
            kind = query.get("kind")
            path = query.get("path")
            to = query.get("to")
            action = query.get("action")

            def matches(record):
                return ((not kind or record["kind"] == kind) and (not path or record.get("path") == path) and
                        (not to or record.get("to") == to) and (not action or record.get("action") == action))
            return double.journal.wait(matches, int(query.get("count", "0")), timeout)

        @staticmethod
        def json_body(body):
            try:
                value = json.loads(body or b"{}")
            except ValueError:
                return {}
            return value if isinstance(value, dict) else {}

        def reply_json(self, status, value):
            self.reply(status, json.dumps(value).encode(), "application/json")

        def reply(self, status, data, content_type):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="HTTP port (default: a free one)")
    parser.add_argument("--config", help="JSON file whose keys replace those of the served configuration")
    parser.add_argument("--script", action="append", help="a JSON-lines script to replay at once")
    parser.add_argument("--expect-timeout", type=float, default=30.0,
                        help="seconds a script waits for each expected command")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--now", type=float,
                        help="the double's clock starts at these seconds since 1970 UTC and runs on from there")
    parser.add_argument("--new-feature-balloon", action="store_true",
                        help="the configuration switches the lobby's new-feature balloon on")
    parser.add_argument("--login-page", action="store_true",
                        help="the configuration's login page is the double's demo page (demo mode)")
    startup_failures.add_arguments(parser)
    parser.add_argument("--one-window", action="store_true",
                        help="the configuration switches the client's one-window mode on")
    table_services.add_arguments(parser)
    hand_history.add_arguments(parser)
    tickets.add_arguments(parser)
    identities.add_arguments(parser)
    promotions.add_arguments(parser)
    bonus_shop.add_arguments(parser)
    mtt_lobby.add_arguments(parser)
    settings_pages.add_arguments(parser)
    parser.add_argument("--showcase", action="store_true",
                        help="every data set of the double at once (demo mode): --promotions, --tickets, --game-lab,"
                        " --bonus-shop, --mtt-lobby, --casino, --settings, --promo-games, --dashboard-data,"
                        " --missions-view, --cup-promotion, --sports-predictions")
    compliance.add_arguments(parser)
    lobby_lists.add_arguments(parser)
    cash_tables.add_arguments(parser)
    mtt_tables.add_arguments(parser)
    mtt_knockouts.add_arguments(parser)
    sng_tables.add_arguments(parser)
    jackpot_tables.add_arguments(parser)
    web_pages.add_arguments(parser)
    deposit_page.add_arguments(parser)
    dealer.add_arguments(parser)
    game_lab.add_arguments(parser)
    casino.add_arguments(parser)
    promo_games.add_arguments(parser)
    dashboard.add_arguments(parser)
    options = parser.parse_args()
    if options.now is not None:
        double_clock.start_at(options.now)
    promo_games.apply_implied(options)
    logging.basicConfig(level=logging.INFO if options.verbose else logging.ERROR, stream=sys.stderr)
    folder = tempfile.mkdtemp(prefix="operatord-")
    double = OperatorDouble(folder, options)
    try:
        double.start()
        double.announce()
        double.run_until_stdin_closes()
    finally:
        double.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
