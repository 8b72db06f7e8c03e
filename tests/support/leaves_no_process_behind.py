#!/usr/bin/env python3
"""Runs a test program that starts its peers, ends it one way, and fails when
any process it started still runs after a guard time.

  leaves_no_process_behind.py <program> kill|kill-early|segv|abort|double

The program (dying_test_program) writes "desktop" once its X server and
window manager are up and "ready" once every peer is. "kill" then sends it
SIGKILL, as CTest's time-out does, and "kill-early" does so at "desktop",
while the double is still starting; "segv" and "abort" have it crash that
way; "double" sends SIGKILL to the operator double alone, whose prosody has to
end with it, and then ends the program cleanly. Every process below the
program, any process in one of their process groups and any that inherited
the program's environment has to be gone within the guard time; those that
are not are named and killed.
"""

import os
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Every program a test program here starts: the name of its file or script.
PEERS = ("Xvfb", "openbox", "operatord.py", "prosody", "testhttpd.py")
# How long the peers may take to come up on a loaded machine, and to end.
START_SECONDS = 240
END_SECONDS = 30
ENDINGS = ("kill", "kill-early", "segv", "abort", "double")
# The program's environment carries it, and so do its peers' that inherit it.
MARK_VARIABLE = "TND_LEFTOVERS_MARK"


def read_stat(pid):
    """(state, parent, process group, start time) of a process, None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            text = stat.read()
    except OSError:
        return None
    # The command name in brackets may hold spaces and brackets itself.
    fields = text[text.rindex(")") + 2:].split()
    return fields[0], int(fields[1]), int(fields[2]), int(fields[19])


def read_words(pid, name):
    """The NUL-separated words of /proc/PID/NAME, empty when it is gone."""
    try:
        with open("/proc/%d/%s" % (pid, name), "rb") as words:
            return words.read().decode(errors="replace").split("\0")[:-1]
    except OSError:
        return []


def processes():
    """{pid: (state, parent, process group, start time)} of every running process."""
    table = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            stat = read_stat(int(name))
            if stat is not None and stat[0] not in "ZX":
                table[int(name)] = stat
    return table


class Watched:
    """A process followed through a pidfd, which becomes readable when it ends."""

    def __init__(self, pid, fd):
        self.pid = pid
        self.fd = fd
        self.command = read_words(pid, "cmdline")

    def runs(self, program):
        """Whether it runs the program (an interpreter's script counts)."""
        return any(os.path.basename(word) == program for word in self.command[:2])

    def ended(self):
        return select.select([self.fd], [], [], 0)[0] != []


def watch(pid, start_time):
    """The process seen in the table as a Watched, None when it already ended."""
    try:
        fd = os.pidfd_open(pid)
    except ProcessLookupError:
        return None
    stat = read_stat(pid)
    # Still the process seen in the table, not a later one of that number.
    if stat is None or stat[3] != start_time or stat[0] in "ZX":
        os.close(fd)
        return None
    return Watched(pid, fd)


def watch_all(table, pids):
    return [each for each in (watch(pid, table[pid][3]) for pid in pids) if each]


def descendants(root):
    table = processes()
    below = {root}
    changed = True
    while changed:
        changed = False
        for pid, (state, parent, group, start) in table.items():
            if parent in below and pid not in below:
                below.add(pid)
                changed = True
    below.discard(root)
    return watch_all(table, below)


def relatives(peers, mark):
    """Processes not followed yet in the peers' process groups or with the
    mark ("NAME=value") in their environment."""
    groups = {each.pid for each in peers}
    table = processes()
    found = [pid for pid, (state, parent, group, start) in table.items()
             if pid not in groups and (group in groups or mark in read_words(pid, "environ"))]
    return watch_all(table, found)


def wait_until_ended(watched, deadline):
    """The processes still running at the deadline."""
    while True:
        running = [each for each in watched if not each.ended()]
        left = deadline - time.monotonic()
        if not running or left <= 0:
            return running
        select.select([each.fd for each in running], [], [], left)


def wait_for_line(program, wanted, deadline):
    """Reads the program's output up to the line; False when it ends first."""
    text = b""
    while (b"\n" + wanted + b"\n") not in (b"\n" + text):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([program.stdout], [], [], left)[0]:
            return False
        chunk = os.read(program.stdout.fileno(), 4096)
        if not chunk:
            return False
        text += chunk
    return True


def kill_all(watched):
    for each in watched:
        try:
            os.kill(each.pid, signal.SIGKILL)
        except OSError:
            pass


def fail(message, leftovers=()):
    """Names the processes left running and kills them."""
    print("leaves_no_process_behind: " + message, file=sys.stderr)
    for each in leftovers:
        print("  still running: %d %s" % (each.pid, " ".join(each.command)), file=sys.stderr)
    kill_all(leftovers)
    return 1


def kill_double(program, peers):
    """Kills the double alone; a failure's message or None."""
    double = [each for each in peers if each.runs("operatord.py")]
    prosody = [each for each in peers if each.runs("prosody")]
    os.kill(double[0].pid, signal.SIGKILL)
    if wait_until_ended(double + prosody, time.monotonic() + END_SECONDS):
        return "the double's prosody outlived the double"
    program.stdin.write(b"exit\n")
    return None


def end(program, ending, peers):
    """Ends the program (or the double) the asked way; a failure's message or None."""
    failure = None
    if ending in ("kill", "kill-early"):
        program.kill()
    elif ending == "double":
        failure = kill_double(program, peers)
    else:
        program.stdin.write(ending.encode() + b"\n")
    program.stdin.close()
    try:
        status = program.wait(END_SECONDS)
    except subprocess.TimeoutExpired:
        program.kill()
        return "the program did not end"
    # Under AddressSanitizer the wild write ends in its report and exit code 1,
    # under ThreadSanitizer in its report and exit code 66.
    expected = {"kill": (-signal.SIGKILL,), "kill-early": (-signal.SIGKILL,), "double": (0,),
                "abort": (-signal.SIGABRT,), "segv": (-signal.SIGSEGV, 1, 66)}
    if status not in expected[ending]:
        return failure or "the program ended with status %d" % status
    return failure


def start(program_path, ending, token):
    """The program and its peers once up to the ending's moment; a failure's message instead."""
    environment = dict(os.environ)
    environment[MARK_VARIABLE] = token
    program = subprocess.Popen([program_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=environment)
    if not wait_for_line(program, b"desktop" if ending == "kill-early" else b"ready",
                         time.monotonic() + START_SECONDS):
        program.kill()
        return None, None, "the program's peers did not come up"
    peers = descendants(program.pid)
    needed = PEERS[:2] if ending == "kill-early" else PEERS
    missing = [name for name in needed if not any(each.runs(name) for each in peers)]
    if missing:
        program.kill()
        kill_all(peers)
        return None, None, "not running while the program waits: " + ", ".join(missing)
    return program, peers, None


def run(program_path, ending):
    token = secrets.token_hex(8)
    program, peers, failure = start(program_path, ending, token)
    if failure:
        return fail(failure)
    failure = end(program, ending, peers)
    deadline = time.monotonic() + END_SECONDS
    left = wait_until_ended(peers, deadline)
    left += wait_until_ended(relatives(peers, MARK_VARIABLE + "=" + token), deadline)
    if left:
        return fail("the program's processes outlived it (%s)" % ending, left)
    if failure:
        return fail(failure)
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ENDINGS:
        print(__doc__, file=sys.stderr)
        return 2
    # The double's and prosody's folders, which a killed program cannot
    # remove, go with this one.
    folder = tempfile.mkdtemp()
    os.environ["TMPDIR"] = folder
    try:
        return run(sys.argv[1], sys.argv[2])
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
