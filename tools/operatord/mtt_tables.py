"""The operator double's tournament table: a seat at tournament 77.

Hooked into operatord.py with one call each from its arguments, its command
answers and its control endpoints:

- with `--mtt-table`, `--mtt-table-delay` seconds (3) after the client's
  "gettourtickets" (sent once after login), or at once on
  POST /control/mtt-table {"start": true}, scripts/mtt_table.jsonl is
  played: the tournament's "trnupdate" record (on the bubble, a break
  `--mtt-break-in` seconds ahead), the greeting "hello"/"init" with
  "tabletype" 1 (the tables manager opens the tournament table on it), the
  client's "hello", "hello"/"ok", the hand's opening "init" that seats the
  hero, then the tournament texts: a rebuy offer (the add-on's comes with
  the break of mtt_notices.py), "inmoneystatus" on the bubble, "bounties" (plain bounties, one paid as
  a ticket), "inmoneystatus" in the money, a break notice and the table
  update after it (which opens the advanced break popup), "bountyreveal"
  with the table id as "tid";
- in the script "$instance" is the table's instance ("mt004711"),
  "$breakEnds" and "$continues" the break's end in server seconds;
- each start plays the script once more.
"""

import json
import os
import threading

import double_clock

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "scripts", "mtt_table.jsonl")
INSTANCE = "mt004711"


def add_arguments(parser):
    parser.add_argument("--mtt-table", action="store_true",
                        help="seat the player at the scripted tournament table after login")
    parser.add_argument("--mtt-table-delay", type=float, default=3.0,
                        help="seconds between the login's \"gettourtickets\" and the tournament table")
    parser.add_argument("--mtt-break-in", type=int, default=300,
                        help="seconds from the script's start to the break's end")


def substitute(value, names):
    """The script value with the "$" names replaced, at any depth."""
    if isinstance(value, str):
        return names.get(value, value)
    if isinstance(value, list):
        return [substitute(element, names) for element in value]
    if isinstance(value, dict):
        return {key: substitute(element, names) for key, element in value.items()}
    return value


def script_lines(break_in):
    with open(SCRIPT, encoding="utf-8") as script:
        lines = [json.loads(line) for line in script if line.strip()]
    break_ends = int(double_clock.now()) + break_in
    return substitute(lines, {"$instance": INSTANCE, "$breakEnds": break_ends, "$continues": break_ends})


def start(double):
    double.play_lines(script_lines(double.options.mtt_break_in))


def on_command(double, component, client, command):
    """Starts the table after the login's tickets request when asked to; the double still answers."""
    if not double.options.mtt_table or command.get("action") != "gettourtickets":
        return
    with double.lock:
        if getattr(double, "mtt_table_started", False):
            return
        double.mtt_table_started = True
    threading.Timer(double.options.mtt_table_delay, start, (double,)).start()


def control(double, handler, method, name, body):
    """POST /control/mtt-table; False for other names."""
    if method != "POST" or name != "mtt-table":
        return False
    request = handler.json_body(body)
    if request.get("start"):
        start(double)
    handler.reply_json(200, {"ok": True, "instance": INSTANCE})
    return True
