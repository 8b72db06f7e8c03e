"""The operator double's side of the table services.

Hooked into operatord.py with one call each from its command answers, its
HTTP serving and its control endpoints:

- cached files (tournament lists, detail files, anything) served with an
  ETag, "If-None-Match" answered 304, and an optional Cache-Control max-age;
  POST /control/cached?path=P&etag=E&maxage=N with the body, or
  POST /control/tournament-list?path=P&count=N&updatetime=T&etag=E to serve a
  generated list of N real-shaped tournaments;
- the HUD component at "hudjid": statistics, level-2 statistics, notes and
  tags, tournament notes; POST /control/hud {"stats": {alias: {...}},
  "notes": {alias: {"note", "tag"}}} changes what it answers;
- the hand-history exports: "/poker/handhistory/request_hh_export" adds a
  queued export, "/poker/handhistory/get_hh_exports" lists them;
  POST /control/hh-exports {"exports": [...], "request": {...}} replaces the
  list or the request's reply. Export files are served with /control/file.
"""

import copy
import json
import secrets
import threading

import tournament_lists

HUD_COMPONENT = "hud@poker.localhost"
LEVEL1_KEYS = ["vpip", "pfr", "xbet", "3bet", "al"]
LEVEL2_KEYS = ["ats", "f3b", "cb", "fcb", "tcb", "ftcb", "rcb", "wsd"]


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.cached = {}
        self.stats = {}
        self.notes = {}
        self.exports = []
        self.next_export_id = 1
        self.request_reply = {"status": "ok"}


def state_of(double):
    with double.lock:
        if not hasattr(double, "table_services"):
            double.table_services = State()
        return double.table_services


def player_stats(state, alias, level2):
    """The statistics the double answers for an alias: its own or made up."""
    seed = sum(alias.encode())
    stats = {"alias": alias, "hands": 100 + seed % 900, "profileTag": seed % 4}
    for index, key in enumerate(LEVEL1_KEYS + (LEVEL2_KEYS if level2 else [])):
        stats[key] = float((seed + 7 * index) % 100)
    stats.update(state.stats.get(alias, {}))
    return stats


def note_of(state, alias):
    note = state.notes.get(alias, {"note": "", "tag": 0})
    return {"alias": alias, "note": note.get("note", ""), "tag": note.get("tag", 0)}


def answer_command(double, component, client, command):
    """Answers the HUD component's commands; False leaves the command to the double."""
    if component != HUD_COMPONENT:
        return False
    state = state_of(double)
    action = command["action"]
    params = command.get("params") or {}
    with state.lock:
        if action == "subscribeToTable":
            payload = {"tid": params.get("tid"),
                       "hudUpdates": [player_stats(state, alias, False) for alias in params.get("aliases", [])]}
            tag = "hudStatsUpdate"
        elif action == "getLevel2Stats":
            payload = player_stats(state, params.get("alias", ""), True)
            payload["tid"] = params.get("tid")
            tag = action
        elif action == "getNotes":
            payload = {"notes": [note_of(state, alias) for alias in params.get("aliases", [])]}
            tag = action
        elif action == "setNote":
            alias = params.get("alias", "")
            note = state.notes.setdefault(alias, {"note": "", "tag": 0})
            if "note" in params:
                note["note"] = params["note"]
            if "playerTag" in params:
                note["tag"] = params["playerTag"]
            payload = note_of(state, alias)
            tag = action
        elif action == "subscribeToMttLobby":
            payload = {"tournamentId": params.get("tournamentId"),
                       "notes": [note_of(state, alias) for alias in sorted(state.notes)]}
            tag = action
        else:
            return True
    double.components.send_body(component, client, {"tags": [tag], "payLoad": payload})
    return True


def serve(double, handler, method, path, body):
    """Serves the cached files and the export endpoints; False for other paths."""
    state = state_of(double)
    if method == "POST" and path == "/poker/handhistory/request_hh_export":
        request = handler.json_body(body)
        with state.lock:
            reply = copy.deepcopy(state.request_reply)
            if reply.get("status") == "ok":
                state.exports.insert(0, {"id": state.next_export_id, "created": 0,
                                         "periodstart": request.get("periodstart", 0),
                                         "periodend": request.get("periodend", 0), "updated": 0,
                                         "gametype": request.get("gametype", ""), "fileurl": "", "status": "queued"})
                state.next_export_id += 1
        handler.reply_json(200, reply)
        return True
    if method == "POST" and path == "/poker/handhistory/get_hh_exports":
        with state.lock:
            exports = copy.deepcopy(state.exports)
        handler.reply_json(200, {"status": "ok", "exports": exports})
        return True
    with state.lock:
        cached = state.cached.get(path)
    if cached is None or method != "GET":
        return False
    data, etag, max_age = cached
    headers = [("ETag", etag)] if etag else []
    if max_age:
        headers.append(("Cache-Control", "max-age=%d" % max_age))
    if etag and handler.headers.get("If-None-Match") == etag:
        reply_with_headers(handler, 304, b"", headers)
        return True
    reply_with_headers(handler, 200, data, headers + [("Content-Type", "application/json")])
    return True


def reply_with_headers(handler, status, data, headers):
    handler.send_response(status)
    for name, value in headers:
        handler.send_header(name, value)
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    if data:
        handler.wfile.write(data)


def control(double, handler, method, name, query, body):
    """The control endpoints listed above; False for other names."""
    state = state_of(double)
    if method != "POST" or name not in ("cached", "tournament-list", "hud", "hh-exports"):
        return False
    if name == "cached":
        with state.lock:
            state.cached[query["path"]] = (body, query.get("etag", ""), int(query.get("maxage", "0")))
    elif name == "tournament-list":
        listing = tournament_lists.tournament_list(int(query.get("count", "100")),
                                                   float(query.get("updatetime", "1767000000")),
                                                   int(query.get("first_id", "1000")))
        with state.lock:
            state.cached[query["path"]] = (json.dumps(listing).encode(), query.get("etag", ""),
                                           int(query.get("maxage", "0")))
    elif name == "hud":
        request = handler.json_body(body)
        with state.lock:
            for alias, stats in request.get("stats", {}).items():
                state.stats.setdefault(alias, {}).update(stats)
            state.notes.update(request.get("notes", {}))
    else:
        request = handler.json_body(body)
        with state.lock:
            if "exports" in request:
                state.exports = request["exports"]
            if "request" in request:
                state.request_reply = request["request"]
    handler.reply_json(200, {"ok": True})
    return True


# With --monitor-account every player also gets the monitor connection's
# account ("xmppmonitor" of the login reply), a prosody user of its own.
MONITOR_SUFFIX = "monitor"


def add_arguments(parser):
    parser.add_argument("--monitor-account", action="store_true",
                        help="give every player a monitor connection account")


def add_accounts(double, players):
    if not double.options.monitor_account:
        return
    for player in players:
        user = player + MONITOR_SUFFIX
        double.tokens[user] = secrets.token_urlsafe(24)
        double.prosody.add_account(user, double.tokens[user])


def extend_session(double, reply, player):
    user = player + MONITOR_SUFFIX
    if double.options.monitor_account and user in double.tokens:
        reply["xmppmonitor"] = {"username": user, "password": double.tokens[user]}


def is_monitor_sender(double, jid):
    """Pushes go to the master connection: the monitor's messages never name the client."""
    return double.options.monitor_account and str(jid).split("@")[0].endswith(MONITOR_SUFFIX)
