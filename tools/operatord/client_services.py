"""The operator double's side of the client services.

Hooked into operatord.py with one call each from its configuration, its
command answers and its control endpoints:

- the served configuration names the client services' sections
  ("deeplinkService", "pokerTableChatService", "appGlobalThemeService",
  "appRatingService", "achievementsService") and the themes
  ("appGlobalThemes"), naming the asset set's chat content and theme
  textures;
- "getdeeplink" at "statusjid" answers {"view", "link"}: the link set for
  the view with POST /control/deeplink {"view", "link"} (or {"view",
  "errorcode"} for an error reply), else "https://127.0.0.1/deeplink/<view>";
- "emote" at a table address is echoed from that address as
  {"tags": ["emote", "ok"], "payLoad": params and the hero's "seat"}, as the
  table sends the emote back to everyone seated;
- "achtrigger" at "achjid" gets no answer (the client awaits none).
"""

import copy
import threading

STATUS_COMPONENT = "status@poker.localhost"
ACH_COMPONENT = "ach@poker.localhost"


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.deeplinks = {}


def state_of(double):
    with double.lock:
        if not hasattr(double, "client_services"):
            double.client_services = State()
        return double.client_services


def extend_configuration(configuration, base):
    """Adds the client services' sections to the served configuration."""
    configuration.update({
        "deeplinkService": {"messagesBroadcastByDeeplinkId": {}},
        "pokerTableChatService": {
            "defFilename": "app:/assets/chat/tablechat", "binaryDefFileExtension": ".rdf.bin",
            "itemVisibilityTime": 5, "maxItemsToRequest": 5, "intervalForItemNextRequest": 60,
            "assetsManagerGroupName": "tableChat", "defaultPackedAnimationsPath": "app:/assets/chat/",
            "textures": [{"id": "tableChatEmotes", "file": "app:/assets/chat/emotes.xml", "group": "tableChat"}],
        },
        # The winter theme's window lies ahead, so that no run shows it unless a test moves it.
        "appGlobalThemes": [{"id": "winter", "start": 4070908800, "end": 4073587200,
                             "customProperties": {"lobbyBackdrop": "theme/winter/backdrop"}}],
        "appGlobalThemeService": {"winter": {"assets": {"textures": [
            {"id": "theme/winter/backdrop", "file": "app:/assets/theme/winter/backdrop.png"},
            {"id": "theme/winter/badge", "file": "app:/assets/theme/winter/badge.png"}]}}},
        "appRatingService": {
            "messagesListForGoodMomentLogicActivation": [109238],
            "defaults": {"enabled": True, "hasCustomRating": True},
        },
        "achievementsService": {
            "messagesCatch": {"109208": [{"achId": "FIRST_TABLE", "stepId": 0, "conditions": []}]},
        },
    })


def answer_command(double, component, client, command):
    """Answers the client services' commands; False leaves the command to the double."""
    action = command["action"]
    params = command.get("params") or {}
    if action == "achtrigger" and component == ACH_COMPONENT:
        return True
    if action == "emote":
        payload = copy.deepcopy(params)
        seat = double.components.hero_seat(client, params.get("instance"))
        if seat is not None:
            payload["seat"] = seat
        double.components.send_body(component, client, {"tags": ["emote", "ok"], "payLoad": payload})
        return True
    if action != "getdeeplink" or component != STATUS_COMPONENT:
        return False
    view = params.get("view", "")
    state = state_of(double)
    with state.lock:
        answer = copy.deepcopy(state.deeplinks.get(view, {"link": "https://127.0.0.1/deeplink/" + view}))
    status = "error" if "errorcode" in answer else "ok"
    answer["view"] = view
    double.components.send_body(component, client, {"tags": ["getdeeplink", status], "payLoad": answer})
    return True


def control(double, handler, method, name, query, body):
    """POST /control/deeplink {"view", "link"|"errorcode"}; False for other endpoints."""
    if name != "deeplink" or method != "POST":
        return False
    request = handler.json_body(body)
    state = state_of(double)
    with state.lock:
        state.deeplinks[request.get("view", "")] = {key: value for key, value in request.items() if key != "view"}
    handler.reply_json(200, {"ok": True})
    return True
