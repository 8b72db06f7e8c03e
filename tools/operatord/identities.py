"""The player's identities at the test double: the registration a login may
ask for first, and the status component's identity commands.

Off until a test or an option switches it on, so that the other runs keep the
double's plain answers:

- POST /control/identity {...} merges into the state below and switches it on:
  "registrationTickets" (tickets whose first login asks for a registration),
  "availableavatars" (sent with "REGISTRATION_NEEDED"), "registrationErrors"
  (a queue of {"errorcode", "details"} refusing the next logins that carry an
  identity; "REGISTRATION_TIMEOUT", "ALIAS_RESERVED" with
  "details"."aliassuggestions" ...), "createErrors" (a queue of
  {"errorcode", "errormsg"} refusing the next "createidentity" commands) and
  "profile" ({"alias", "avatarid", "identities": [[alias, avatarid], ...],
  "avatars", "locked", "new", "creationsLeft", "blockedUntil"}).
- --registration-needed: the "demo" ticket asks for a registration first, for
  a demo run of the first login.
- The served configuration points the texture services' "avatarBaseUrl" at
  the double's "/avatars/", which serves the asset set's avatar pictures
  (tools/lobbyart/draw_avatars.py draws one for every avatar id the double
  names: the identities', its table players' and the fast cash levels', and
  lumora flips's villains 5200-5209).

With the state on, "getplayerprofile", "createidentity", "changeavatar" and
"setidentity" answer from and change the profile: the profile reply is the
data store's array form [[alias, avatarid], identities, 0, background,
[[], [], []], [avatars, locked, new, []], [], [creationsLeft, blockedUntil]].
"""
import copy
import os
import re

AVATARS_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                           "assets", "lobby", "avatars")
AVATAR_PATH = re.compile(r"^/avatars/([0-9]{1,6})\.png$")

DEFAULT_STATE = {
    "enabled": False,
    "registrationTickets": [],
    "availableavatars": [1, 2, 3],
    "registrationErrors": [],
    "createErrors": [],
    "profile": {
        "alias": "RiverMara", "avatarid": 1, "identities": [["RiverMara", 1]],
        "avatars": list(range(1, 13)), "locked": [], "new": [], "creationsLeft": 2, "blockedUntil": 0,
    },
}


def add_arguments(parser):
    parser.add_argument("--registration-needed", action="store_true",
                        help="the demo ticket registers the player first")


def configure(double):
    """The configuration's avatar address: the double's own avatar pictures."""
    double.configuration["pokerTextureServices"] = {"avatarBaseUrl": double.base_url() + "/avatars/"}


def serve(handler, path):
    """GET /avatars/<id>.png from the asset set; False for any other path."""
    match = AVATAR_PATH.match(path)
    if not match:
        return False
    # The id is digits only, so the file stays inside the avatars folder.
    file = os.path.join(AVATARS_DIR, match.group(1) + ".png")
    if not os.path.isfile(file):
        handler.reply(404, b"not found\n", "text/plain")
        return True
    with open(file, "rb") as picture:
        handler.reply(200, picture.read(), "image/png")
    return True


def _state(double):
    if not hasattr(double, "identity_state"):
        double.identity_state = copy.deepcopy(DEFAULT_STATE)
        if getattr(double.options, "registration_needed", False):
            double.identity_state["enabled"] = True
            double.identity_state["registrationTickets"] = ["demo"]
    return double.identity_state


def current_alias(double):
    """The alias the client holds for the player: the identity state's while
    it is on, else the one the served profile reply gives; empty when that
    reply has none. The dealer seats the hero under it."""
    with double.lock:
        state = _state(double)
        if state["enabled"]:
            return str(state["profile"]["alias"])
        profile = (double.payloads.get("getplayerprofile") or {}).get("profile")
    try:
        return str(profile[0][0])
    except (TypeError, IndexError, KeyError):
        return ""


def control(double, handler, method, name, body):
    """POST /control/identity; False for any other control."""
    if name != "identity" or method != "POST":
        return False
    changes = handler.json_body(body)
    with double.lock:
        state = _state(double)
        state["enabled"] = True
        for key, value in changes.items():
            if key == "profile" and isinstance(value, dict):
                state["profile"].update(value)
            else:
                state[key] = value
    handler.reply_json(200, {"ok": True})
    return True


def login_reply(double, request, players):
    """The registration step of a login, or None when the plain login answers."""
    with double.lock:
        state = _state(double)
        ticket = request.get("ticket")
        if not state["enabled"] or ticket not in state["registrationTickets"]:
            return None
        if "alias" not in request or "avatarid" not in request:
            return {"status": "error", "errorcode": "REGISTRATION_NEEDED",
                    "details": {"availableavatars": state["availableavatars"]}}
        if state["registrationErrors"]:
            refusal = state["registrationErrors"].pop(0)
            return {"status": "error", "errorcode": refusal.get("errorcode", ""),
                    "details": refusal.get("details", {})}
        profile = state["profile"]
        profile["alias"] = str(request["alias"])
        profile["avatarid"] = int(request["avatarid"])
        profile["identities"] = [[profile["alias"], profile["avatarid"]]]
    return double.session(players.get(ticket, "u1"))


def profile_array(profile):
    """The profile in the data store's array form, as "getplayerprofile" answers it."""
    return [[profile["alias"], profile["avatarid"]], copy.deepcopy(profile["identities"]), 0, 0, [[], [], []],
            [list(profile["avatars"]), list(profile["locked"]), list(profile["new"]), []], [],
            [profile["creationsLeft"], profile["blockedUntil"]]]


def _answer(state, action, params):
    """(status, payLoad) of one identity command."""
    profile = state["profile"]
    if action == "getplayerprofile":
        return "ok", {"profile": profile_array(profile)}
    alias = str(params.get("alias", ""))
    if action == "createidentity":
        if state["createErrors"]:
            return "error", state["createErrors"].pop(0)
        avatar = int(params.get("avatarid", 0))
        replaced = str(params.get("replacealias", ""))
        reply = {"alias": alias, "avatarid": avatar}
        entry = next((e for e in profile["identities"] if replaced and e[0] == replaced), None)
        if entry:
            entry[0], entry[1] = alias, avatar
            reply["replacealias"] = replaced
        else:
            profile["identities"].insert(0, [alias, avatar])
        profile["alias"], profile["avatarid"] = alias, avatar
        profile["creationsLeft"] = max(0, int(profile["creationsLeft"]) - 1)
        return "ok", reply
    if action == "changeavatar":
        avatar = int(params.get("avatarid", 0))
        for entry in profile["identities"]:
            if entry[0] == alias:
                entry[1] = avatar
                if profile["alias"] == alias:
                    profile["avatarid"] = avatar
        return "ok", {"alias": alias, "avatarid": avatar}
    for entry in profile["identities"]:
        if entry[0] == alias:
            profile["alias"], profile["avatarid"] = entry[0], entry[1]
    return "ok", {"alias": alias}


def answer_command(double, component, client, command):
    """Answers an identity command while the state is on; False otherwise."""
    action = command.get("action")
    if action not in ("getplayerprofile", "createidentity", "changeavatar", "setidentity"):
        return False
    params = command.get("params") if isinstance(command.get("params"), dict) else {}
    with double.lock:
        state = _state(double)
        if not state["enabled"]:
            return False
        status, payload = _answer(state, action, params)
    double.components.send_body(component, client, {"tags": [action, status], "payLoad": payload})
    return True
