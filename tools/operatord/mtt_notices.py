"""The operator double's tournament notices and information records.

Hooked into operatord.py with one call from its command answers: with
`--mtt-table`, once the client greets the tournament table ("hello" to
the table address), scripts/mtt_notices.jsonl is played line by line, each
line "after" its number of seconds, so that a player sees every step: the
tournament's record with players, stacks, prizes and the next level a minute
ahead (the information popup of the side bar shows it), "waitforplayers",
"handforhand", a new hand that closes the notice, 20 players left with 15
paid, a break whose end is 90 seconds ahead (the break notice counts it
down) and the add-on offer of that break, which opens the add-on dialog. The names "$instance", "$nextLevel", "$nextBreak" and "$breakIn90"
are filled with the table's instance and server times in seconds.
"""

import threading
import time

import double_clock
import mtt_tables

SCRIPT = mtt_tables.os.path.join(mtt_tables.HERE, "scripts", "mtt_notices.jsonl")


def script_lines(now):
    with open(SCRIPT, encoding="utf-8") as script:
        lines = [mtt_tables.json.loads(line) for line in script if line.strip()]
    names = {"$instance": mtt_tables.INSTANCE, "$nextLevel": now + 75, "$nextBreak": now + 1800,
             "$breakIn90": now + 90}
    return mtt_tables.substitute(lines, names)


def play(double):
    for line in script_lines(int(double_clock.now())):
        time.sleep(line.pop("after", 0))
        double.play_lines([line])


def on_command(double, component, client, command):
    """Plays the notices once after the client's first greeting of the tournament table."""
    if not double.options.mtt_table or command.get("action") != "hello":
        return
    params = command.get("params") or {}
    if params.get("instance") != mtt_tables.INSTANCE:
        return
    with double.lock:
        if getattr(double, "mtt_notices_started", False):
            return
        double.mtt_notices_started = True
    threading.Thread(target=play, args=(double,), daemon=True).start()
