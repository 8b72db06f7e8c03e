"""The double's wall clock: the system's, or with --now SECONDS one that
starts at that instant and runs on at the system's pace. Everything the
double dates (its server time, promotion windows, today's missions and
specials, expiries, stamps) reads it, so that a test giving the client the
same start sees the same day however late in the UTC day it runs."""

import time

_offset_seconds = 0.0


def start_at(seconds):
    """From now on the clock reads `seconds`, then runs on."""
    global _offset_seconds
    _offset_seconds = float(seconds) - time.time()


def now():
    """Seconds since 1970 UTC on the double's clock (a float, as time.time)."""
    return time.time() + _offset_seconds
