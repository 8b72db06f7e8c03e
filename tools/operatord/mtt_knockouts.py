"""The operator double's jackpot knockout tournament table: a seat at
tournament 78, whose record carries the "jppko" tag.

Hooked into operatord.py with one call each from its arguments, its command
answers and its control endpoints:

- with `--mtt-knockouts`, `--mtt-knockouts-delay` seconds (3) after the
  client's "gettourtickets" (sent once after login), or at once on
  POST /control/mtt-knockouts {"start": true}, scripts/mtt_knockouts.jsonl
  is played: the tournament's "trnupdate" record (tag "jppko"), the
  greeting "hello"/"init" with "tabletype" 1, the client's "hello",
  "hello"/"ok", the hand's "init" that seats six players (the hero third),
  and "bounties" with an "mpko" record per seat (levels 1 to 4);
- `--mtt-knockouts-reveal-in` seconds (4) later scripts/
  mtt_knockouts_reveal.jsonl: a "bountyreveal" of two eliminations that
  alice wins (levels 2 and 3, four drawn amounts each; the second gives her
  avatar 7); two seconds after it, while the first sequence still plays,
  scripts/mtt_knockouts_second_reveal.jsonl adds a third;
- POST /control/mtt-knockouts {"reveal": true} plays the first reveal again;
- in the scripts "$instance" is the table's instance ("mt004713").
"""

import json
import os
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "scripts")
INSTANCE = "mt004713"
# The component addresses of the double (operatord.COMPONENT_DOMAIN).
ADDRESSES = {"table": "table-4713@poker.localhost", "hand": "hand-4713@poker.localhost"}


def add_arguments(parser):
    parser.add_argument("--mtt-knockouts", action="store_true",
                        help="seat the player at the scripted jackpot knockout table after login")
    parser.add_argument("--mtt-knockouts-delay", type=float, default=3.0,
                        help="seconds between the login's \"gettourtickets\" and the knockout table")
    parser.add_argument("--mtt-knockouts-reveal-in", type=float, default=4.0,
                        help="seconds from the table's script to its first \"bountyreveal\"")


def lines_of(name):
    with open(os.path.join(SCRIPTS, name), encoding="utf-8") as script:
        text = script.read().replace("$instance", INSTANCE)
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def play(double, name):
    double.play_lines(lines_of(name), ADDRESSES)


def start(double):
    play(double, "mtt_knockouts.jsonl")
    reveal_in = double.options.mtt_knockouts_reveal_in
    threading.Timer(reveal_in, play, (double, "mtt_knockouts_reveal.jsonl")).start()
    threading.Timer(reveal_in + 2.0, play, (double, "mtt_knockouts_second_reveal.jsonl")).start()


def on_command(double, component, client, command):
    """Starts the table after the login's tickets request when asked to; the double still answers."""
    if not double.options.mtt_knockouts or command.get("action") != "gettourtickets":
        return
    with double.lock:
        if getattr(double, "mtt_knockouts_started", False):
            return
        double.mtt_knockouts_started = True
    threading.Timer(double.options.mtt_knockouts_delay, start, (double,)).start()


def control(double, handler, method, name, body):
    """POST /control/mtt-knockouts; False for other names."""
    if method != "POST" or name != "mtt-knockouts":
        return False
    request = handler.json_body(body)
    if request.get("start"):
        start(double)
    if request.get("reveal"):
        play(double, "mtt_knockouts_reveal.jsonl")
    handler.reply_json(200, {"ok": True, "instance": INSTANCE})
    return True
