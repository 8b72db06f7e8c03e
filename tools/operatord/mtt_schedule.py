"""The operator double's answers to the tournament schedule's commands.

Hooked into operatord.py's answer_command with one call. "removePlayer"
{"trid", "instance"} (to "tourctrljid") is answered "ok" with the two back,
as the server confirms an unregistration; "getrailinfo" {"trid", "alias"}
(to "statusjid") is answered "ok" with the player's own seat: "rail" false,
"tourid" the tournament, "tid" table 1 of it and its table address. A test
that wants an error sets the reply with /control/payload as for any action
(the payLoad then replaces these answers).
"""
import copy

TABLE_JID_FORMAT = "mtttable%d@tables.localhost"


def answer_command(double, component, client, command):
    """Answers "removePlayer" and "getrailinfo"; False leaves the command to the double."""
    action = command.get("action")
    if action not in ("removePlayer", "getrailinfo"):
        return False
    params = command.get("params") or {}
    with double.lock:
        payload = copy.deepcopy(double.payloads.get(action))
    if payload is None:
        trid = params.get("trid", 0)
        if action == "removePlayer":
            payload = {"trid": trid, "instance": params.get("instance", "")}
        else:
            payload = {"rail": False, "tourid": trid, "tid": 1, "tbotjid": TABLE_JID_FORMAT % trid}
    double.components.send_body(component, client, {"tags": [action, "ok"], "payLoad": payload})
    return True
