"""The start-up's failure modes of the test double, one per message the
client's start-up shows (`--startup-failure MODE`):

- no-configuration: GET /config answers 503 until the mode is cleared, so the
  client's "Try again" succeeds once the double is fixed;
- mandatory-update: "clientVersions" asks for a version no client has, so the
  client must update ("Download" opens /download and ends the client);
- geo-refused: "geoCheck" names /startup/geo, which refuses the player's
  location ("Quit" ends the client);
- notice: an "emergencyNotice" that does not block ("OK" goes on to the lobby).

POST /control/startup-failure {"mode": MODE} sets a mode, {"mode": ""} clears
it (the configuration keys it added go with it). GET /startup/geo answers
{"allowed": true} in any other mode.
"""

GEO_PATH = "/startup/geo"

MODES = ("no-configuration", "mandatory-update", "geo-refused", "notice")

NOTICE = "Scheduled maintenance tonight from 02:00 to 03:00 UTC: the tables close meanwhile."
UNREACHABLE_VERSION = "999.0.0"


def add_arguments(parser):
    parser.add_argument("--startup-failure", choices=MODES,
                        help="the client's start-up meets this failure (until /control/startup-failure clears it)")


def mode(double):
    return getattr(double, "startup_failure", None) or ""


def extend_configuration(double, configuration, base):
    """The configuration keys of the current mode."""
    current = mode(double)
    if current == "mandatory-update":
        versions = dict(configuration.get("clientVersions", {}))
        versions["minimum"] = UNREACHABLE_VERSION
        versions["latest"] = UNREACHABLE_VERSION
        configuration["clientVersions"] = versions
    elif current == "geo-refused":
        configuration["geoCheck"] = base + GEO_PATH
    elif current == "notice":
        configuration["emergencyNotice"] = {"message": NOTICE, "blocking": False}


def set_mode(double, new_mode):
    """Switches the mode: the keys of the old one leave the configuration, those of the new one enter it."""
    double.startup_failure = new_mode
    default = double.default_configuration()
    with double.lock:
        for key in ("clientVersions", "geoCheck", "emergencyNotice"):
            if key in default:
                double.configuration[key] = default[key]
            else:
                double.configuration.pop(key, None)


def serve(double, handler, path):
    """Answers /config in the no-configuration mode and the geo check; False for anything else."""
    if path == "/config" and mode(double) == "no-configuration":
        handler.reply(503, b"configuration unavailable\n", "text/plain")
        return True
    if path == GEO_PATH:
        handler.reply_json(200, {"allowed": mode(double) != "geo-refused"})
        return True
    return False


def control(double, handler, method, name, body):
    if name != "startup-failure" or method != "POST":
        return False
    new_mode = handler.json_body(body).get("mode") or ""
    if new_mode and new_mode not in MODES:
        handler.reply_json(400, {"ok": False})
        return True
    set_mode(double, new_mode)
    handler.reply_json(200, {"ok": True})
    return True
