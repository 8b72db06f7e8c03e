"""The operator's login pages of the test double, one per way a page hands the
client its login ticket ("T1", the ticket of player u1).

Each page sets the cookie "CASTGC" (a fresh random value per page) and is
served at /login/<road>:

- element: the ticket as the text of the element "clientTicket";
- function: the page calls zuzorEdeveLoginWithTicket('T1') twice, once the
  client has bound it (the client posts the same ticket once);
- registration: the page navigates to "zuzoredeve://registration?tgt=T1";
- subframe: a frame inside the page navigates to a registration link with the
  ticket "EVIL" (the client refuses links of sub-frames), then the page's own
  element gives "T1";
- wait: a page that gives no ticket (the client's second start may add a
  query to it);
- openurl: the page asks the client to open https, http, file and javascript
  addresses in the system browser, then calls the ticket function.

The client's "loginpage" configuration key names one of them (tests set it).
"""
import secrets

TICKET = "T1"

_WAIT_FOR_FUNCTION = """
function whenBound(run) {
  if (typeof zuzorEdeveLoginWithTicket === 'function' && typeof openUrlInSystemBrowser === 'function') { run(); }
  else { setTimeout(function () { whenBound(run); }, 20); }
}
"""

PAGES = {
    "/login/element": "<div id=\"clientTicket\">" + TICKET + "</div>",
    "/login/function": "<script>" + _WAIT_FOR_FUNCTION
    + "whenBound(function () { zuzorEdeveLoginWithTicket('" + TICKET + "'); zuzorEdeveLoginWithTicket('"
    + TICKET + "'); });</script>",
    "/login/registration": "<script>location.href = 'zuzoredeve://registration?tgt=" + TICKET + "';</script>",
    "/login/subframe": "<iframe src=\"/login/frame\"></iframe><div id=\"clientTicket\">" + TICKET + "</div>",
    "/login/wait": "<p>Log in</p>",
    "/login/frame": "<script>location.href = 'zuzoredeve://registration?tgt=EVIL';</script>",
    "/login/openurl": "<script>" + _WAIT_FOR_FUNCTION
    + "whenBound(function () { openUrlInSystemBrowser('https://help.test/a'); "
    + "openUrlInSystemBrowser('http://help.test/b'); openUrlInSystemBrowser('file:///etc/passwd'); "
    + "openUrlInSystemBrowser('javascript:alert(1)'); openUrlInSystemBrowser(''); "
    + "zuzorEdeveLoginWithTicket('" + TICKET + "'); });</script>",
}


def serve(handler, path):
    """Answers a login page request; False for any other path."""
    body = PAGES.get(path)
    if body is None:
        return False
    data = ("<html><head><title>Login</title></head><body>" + body + "</body></html>").encode()
    handler.send_response(200)
    handler.send_header("Content-Type", "text/html")
    handler.send_header("Set-Cookie", "CASTGC=TGC-" + secrets.token_hex(8) + "; Path=/")
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    handler.wfile.write(data)
    return True
