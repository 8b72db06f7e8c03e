"""The dealer's side of operatord.py: its options, the cash tables it deals
for a join, the client's commands to its tables and its control route.

- `--dealer` deals the cash games of lobby_lists.CASH_GAMES (not the fast
  cash one) at dealer tables in place of the scripted table: after the
  join's queue notice (cash_tables.py) the table greets the client from
  "table-<tid>@poker.localhost" (tids from 5001) and deals from
  "hand-<tid>@poker.localhost";
- `--seed N` seeds every table's cards and bots (the same session plays the
  same way again), `--fast` takes out the bots' think times and the pauses;
- with `--dealer` the sit-and-go queues of sng_lobby.GAMES (the jackpot one
  aside) start a dealer sit-and-go (sng.py) in place of their script;
- with `--dealer` the jackpot queues (lobby_lists.JACKPOT_QUEUES and the
  sit-and-go list's) start a dealer jackpot sit-and-go (jackpot.py) in place
  of their script;
- with `--dealer` the tournament schedule lists the dealer's tournaments
  (mtt.py), a freezeout and one with rebuys and an add-on: "addPlayer" for
  one registers the hero (the double still answers "ok"), and
  `--mtt-start-delay` seconds later it starts with `--mtt-entrants`
  players, the hero at one of its tables; "removePlayer" before then takes
  him off; once that tournament is over he may register for it again;
- the jackpot sit-and-go offers extra draws after its first draw (see
  jackpot.py) for `--jackpot-extra-seconds` (10; 0: no offer): the cash
  ones are charged to the session's balance (lobby_lists.BALANCE at the
  start, pushed as "notify"/"balance" after each charge), a ticket is taken
  off the "gettourtickets" list;
- a cash table's buy-in and top-ups are charged to the session's balance
  and the stack the hero leaves with goes back to it, each new balance
  pushed as "notify"/"balance";
- GET /control/dealer: every table's seats, stacks, rake, chips bought in
  and its last hands; POST /control/dealer {"hold": true} makes the tables
  wait before each hand until {"deal": true} deals one hand at each (or
  {"hold": false}); POST /control/dealer {"hand": hid} answers the stored
  hand as the replay route does.
"""

import random
import threading

import double_clock
import identities
import lobby_lists
import replays
import sng_lobby
from dealer import fast_cash as dealer_fast_cash
from dealer import game as rules_of_hand
from dealer import jackpot as dealer_jackpot
from dealer import mtt as dealer_mtt
from dealer import sng as dealer_sng
from dealer import table as dealer_table

FIRST_TABLE = 5001
FIRST_HAND = 700001
FAST_CASH_FLAG = 4
# The commands besides a turn's that a dealer table answers itself.
TABLE_COMMANDS = ("sitout", "sitin", "leave", "ping", "hello", "mttrebuy", "mttaddon", "manualtb", "jpsngextra")
BOT_NAMES = ["alice", "bob", "carol", "dave", "erin", "frank", "grace", "heidi", "ivan", "judy", "mallory",
             "oscar"]
# A cash table's rake: a share of each pot that saw a flop, up to a cap in big blinds.
RAKE_PERCENT = 5
RAKE_CAP_BIG_BLINDS = 3


class Session:
    """Everything the dealer deals in one run of the double; made once, shared by its tables."""

    def __init__(self, double):
        options = double.options
        self.double = double
        self.enabled = options.dealer
        self.seed = options.seed
        self.pace = dealer_table.Pace(options.fast, options.turn_seconds, options.time_bank_seconds)
        self.bot_names = BOT_NAMES
        self.lock = threading.Lock()
        self.changed = threading.Condition(self.lock)
        self.tables = {}
        self.next_tid = FIRST_TABLE
        self.next_hid = FIRST_HAND
        self.hold = False
        self.deals = {}
        # The hero's cash in cents: the cash tables' buy-ins and the jackpot's extra draws are charged to it.
        self.balance = lobby_lists.BALANCE["eur"]
        # The hero's dealer tournaments by id: the timer of its start while it is due, then its table.
        self.tournaments = {}

    def hero_name(self):
        # The client knows its own seat and statistics by its profile's alias.
        return identities.current_alias(self.double) or "hero"

    def next_hand_id(self):
        with self.lock:
            self.next_hid += 1
            return self.next_hid - 1

    def rng_for(self, tid):
        # One generator per table: a seeded session deals the same at every table whatever the threads do.
        return random.Random(None if self.seed is None else self.seed * 1000 + tid)

    def open(self, make, join):
        with self.lock:
            join["tid"] = self.next_tid
            self.next_tid += 1
        table = make(join)
        with self.lock:
            self.tables[join["tid"]] = table
        table.start()
        return table

    def move(self, table):
        """A new table id for a table that moves the hero on (fast cash); its old ids stay its own."""
        with self.lock:
            tid = self.next_tid
            self.next_tid += 1
            self.tables[tid] = table
        return tid

    def table_of(self, address):
        name = address.split("@")[0]
        prefix, _, number = name.partition("-")
        if prefix not in ("table", "hand") or not number.isdigit():
            return None
        with self.lock:
            return self.tables.get(int(number))

    def wait_for_deal(self, table):
        """Returns once the table may deal its next hand (at once unless the tables are held)."""
        while not table.closed:
            with self.lock:
                if not self.hold:
                    break
                if self.deals.get(table.tid, 0) > 0:
                    self.deals[table.tid] -= 1
                    break
            table.held = True
            table.pause(dealer_table.POLL_S)
        table.held = False

    def control(self, request):
        with self.lock:
            if "hold" in request:
                self.hold = bool(request["hold"])
            if request.get("deal"):
                for tid in self.tables:
                    self.deals[tid] = self.deals.get(tid, 0) + 1
            tables = list(self.tables.values())
        if request.get("notice"):
            # A tournament notice ("waitforplayers", "handforhand") at each tournament table, once.
            for table in {id(t): t for t in tables}.values():
                if hasattr(table, "send_notice"):
                    table.send_notice(str(request["notice"]))
        return {"hold": self.hold, "tables": [t.snapshot() for t in tables]}


    def charge(self, cents):
        """Takes the cents from the hero's balance; the new balance, or None when it is short."""
        with self.lock:
            if cents > self.balance:
                return None
            self.balance -= cents
            return self.balance

    def credit(self, cents):
        """Gives the cents back to the hero's balance (what he takes from a cash table); the new balance."""
        with self.lock:
            self.balance += cents
            return self.balance

    def take_ticket(self, ticket_id, value):
        """Takes the hero's listed ticket of this id worth at least the value off his tickets; False without one."""
        with self.double.lock:
            listed = self.double.payloads.get("gettourtickets", {}).get("tourtickets", [])
            kept = [t for t in listed if not (t[0] == ticket_id and t[3] >= value and t[5] == "active")]
            if len(kept) == len(listed):
                return False
            self.double.payloads["gettourtickets"] = dict(self.double.payloads["gettourtickets"], tourtickets=kept)
        return True


def session_of(double):
    with double.lock:
        if not hasattr(double, "dealer"):
            double.dealer = Session(double)
        return double.dealer


def add_arguments(parser):
    parser.add_argument("--dealer", action="store_true",
                        help="deal real games at the cash tables (demo mode) in place of the scripted hand")
    parser.add_argument("--seed", type=int, default=None, help="the dealer's random seed: a repeatable session")
    parser.add_argument("--fast", action="store_true", help="no think times and no pauses at dealer tables")
    parser.add_argument("--turn-seconds", type=int, default=15, help="the time a player has for a turn")
    parser.add_argument("--time-bank-seconds", type=int, default=30,
                        help="each player's time bank: the seconds his \"manualtb\" may add to one of his turns")
    parser.add_argument("--mtt-start-delay", type=float, default=5.0,
                        help="seconds between the registration for the dealer's tournament and its start")
    parser.add_argument("--mtt-entrants", type=int, default=18, help="the players of the dealer's tournament")
    parser.add_argument("--mtt-seats", type=int, default=dealer_mtt.SEATS,
                        help="the seats of each table of the dealer's tournaments")
    parser.add_argument("--mtt-break-seconds", type=int, default=None,
                        help="the length of the dealer's tournament breaks (20; 1 with --fast)")
    parser.add_argument("--jackpot-extra-seconds", type=int, default=10,
                        help="how long the dealer's jackpot sit-and-go offers its extra draws (0: no offer)")


def cash_game(game_id):
    """The game's "getcashgames" row, fast cash ones included; None for an unknown game."""
    for row in lobby_lists.CASH_GAMES:
        if row[0] == game_id:
            return row
    return None


def deals(double, game_id):
    """Whether the dealer plays this cash game's table."""
    return session_of(double).enabled and cash_game(game_id) is not None


def cash_rules(row):
    seats = row[9]
    return rules_of_hand.Rules(seats, row[5], row[6], variant=1 if row[3] == "Omaha" else 0,
                               pot_limit=row[4] == "PL", rake_percent=RAKE_PERCENT,
                               rake_cap=RAKE_CAP_BIG_BLINDS * row[6])


def seat(double, join):
    """Opens a dealer cash table for a join {"instance", "game", "client"}."""
    session = session_of(double)
    row = cash_game(join["game"])
    rules = cash_rules(row)
    game = {"id": row[0], "name": row[1], "buyin": (row[7], row[8])}

    def make(joined):
        rng = session.rng_for(joined["tid"])
        # A table with a seat or two free, as a lobby's tables mostly are.
        bots = rules.seats - 1 - rng.randint(0, 2 if rules.seats > 6 else 1)
        if row[11] & FAST_CASH_FLAG:
            return dealer_fast_cash.FastCashTable(session, joined, game, rules, rng, bots)
        return dealer_table.Table(session, joined, game, rules, rng, bots)
    return session.open(make, join)


def sng_queue(sng_id):
    for queue in sng_lobby.GAMES:
        if queue["sngid"] == sng_id and queue["rules"]["tournamentType"] == "SNG":
            return queue
    return None


def deals_sng(double, sng_id):
    """Whether the dealer plays this sit-and-go queue's tournament."""
    return session_of(double).enabled and sng_queue(sng_id) is not None


def start_sng(double, join):
    """Opens a dealer sit-and-go table for a join {"instance", "sng", "tournament", "client"}."""
    session = session_of(double)
    queue = sng_queue(join["sng"])
    queue_rules = queue["rules"]
    omaha = queue_rules["game"] == "Omaha"
    small, big = dealer_sng.LEVELS[0]
    rules = rules_of_hand.Rules(queue_rules["minimumPlayers"], small, big, variant=1 if omaha else 0,
                                pot_limit=omaha)
    stack = queue_rules["stack"] * dealer_sng.CHIP
    game = {"id": join["tournament"], "name": queue_rules["tournamentName"], "stack": stack,
            "buyin": (stack, stack), "buyin_amount": queue_rules["buyIn"],
            "tournament": join["tournament"]}
    seating = dict(join, table_type=2, greeting={"sngid": join["sng"], "refid": join["tournament"]})
    return session.open(lambda joined: dealer_sng.SitAndGo(session, joined, game, rules,
                                                           session.rng_for(joined["tid"])), seating)


def register_mtt(double, client, params):
    """The hero's registration for a dealer tournament: it starts after its delay. One at a time: a
    registration while that tournament is due or under way is only answered."""
    trid = params["trid"]
    join = {"instance": params.get("instance") or "tt%d" % trid, "client": client, "trid": trid,
            "table_type": dealer_mtt.TABLE_TYPE_MTT}
    session = session_of(double)
    with session.lock:
        current = session.tournaments.get(trid)
        if isinstance(current, threading.Timer) or (current is not None and not current.closed):
            return
        timer = threading.Timer(double.options.mtt_start_delay, start_mtt, (double, join))
        session.tournaments[trid] = timer
        timer.start()


def unregister_mtt(double, trid):
    """"removePlayer" before the start: the tournament is not dealt."""
    session = session_of(double)
    with session.lock:
        if isinstance(session.tournaments.get(trid), threading.Timer):
            session.tournaments.pop(trid).cancel()


def start_mtt(double, join):
    """Seats the tournament's players and opens the hero's table."""
    session = session_of(double)
    trid = join.get("trid", dealer_mtt.TRID)
    record = dealer_mtt.listed_record(int(double_clock.now()), trid, double.options.mtt_seats)
    tournament = dealer_mtt.Tournament(session, record, join["instance"], session.rng_for(trid),
                                       double.options.mtt_entrants, record["seats"])
    tournament.seat_players(session.hero_name())
    small, big, ante = tournament.blinds()
    rules = rules_of_hand.Rules(record["seats"], small, big, ante=ante)
    game = {"id": trid, "name": record["tname"], "buyin": (0, 0), "tournament": trid, "tournament_type": "MTT"}

    def make(joined):
        table = dealer_mtt.MttTable(session, joined, game, rules, session.rng_for(joined["tid"]), tournament)
        # Known as his tournament before it greets him, so that a registration after its end is taken.
        with session.lock:
            session.tournaments[trid] = table
        return table
    return session.open(make, join)


def jackpot_queue(sng_id):
    for queue in lobby_lists.JACKPOT_QUEUES + sng_lobby.GAMES:
        if queue["sngid"] == sng_id and queue["rules"]["tournamentType"] == "JPSNG":
            return queue
    return None


def deals_jackpot(double, sng_id):
    """Whether the dealer plays this jackpot queue's games."""
    return session_of(double).enabled and jackpot_queue(sng_id) is not None


def start_jackpot(double, join):
    """Opens a dealer jackpot sit-and-go table for a join {"instance", "sng", "tournament", "client"}."""
    session = session_of(double)
    queue_rules = jackpot_queue(join["sng"])["rules"]
    small, big = dealer_jackpot.LEVELS[0]
    rules = rules_of_hand.Rules(queue_rules["minimumPlayers"], small, big)
    stack = queue_rules["stack"] * dealer_sng.CHIP
    game = {"id": join["tournament"], "name": queue_rules["tournamentName"], "stack": stack,
            "buyin": (stack, stack), "buyin_amount": queue_rules["buyIn"],
            "tournament": join["tournament"], "tournament_type": "JPSNG"}
    seating = dict(join, table_type=dealer_jackpot.TABLE_TYPE_JACKPOT,
                   greeting={"sngid": join["sng"], "refid": join["tournament"]})
    return session.open(lambda joined: dealer_jackpot.JackpotSitAndGo(session, joined, game, rules,
                                                                      session.rng_for(joined["tid"])), seating)


def on_command(double, component, client, command):
    """Hands a command to a dealer table to its table; True when the double must not answer it itself."""
    session = session_of(double)
    if not session.enabled:
        return False
    params = command.get("params") or {}
    if isinstance(params, dict) and params.get("trid") in dealer_mtt.TRIDS:
        if command.get("action") == "addPlayer":
            register_mtt(double, client, params)
        elif command.get("action") == "removePlayer":
            unregister_mtt(double, params["trid"])
        return False
    table = session.table_of(component)
    if table is None:
        return False
    action = command.get("action")
    table.post(action, command.get("params"))
    # The table answers these itself; the buy-ins keep their own answers.
    return action in dealer_table.HAND_ACTIONS + TABLE_COMMANDS


def control(double, handler, method, name, body):
    """GET/POST /control/dealer; False for other names."""
    if name != "dealer":
        return False
    request = handler.json_body(body) if method == "POST" else {}
    if "hand" in request:
        # A stored hand as the replay route answers it, without the player's token.
        state = replays.state_of(double)
        with state.lock:
            record = state.hands.get(request["hand"])
        handler.reply_json(200, {"status": "ok", "hid": request["hand"], "hhjson": record})
        return True
    handler.reply_json(200, session_of(double).control(request))
    return True
