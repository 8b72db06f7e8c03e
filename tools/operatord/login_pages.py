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
  addresses in the system browser, then calls the ticket function;
- demo: the player's own login page: a "Log in" button that, once the client
  has bound the ticket function, hands over the ticket "demo".

The client's "loginpage" configuration key names one of them (tests set it;
`--login-page` names the demo page, as demo mode does).
"""
import secrets

TICKET = "T1"

_WAIT_FOR_FUNCTION = """
function whenBound(run) {
  if (typeof zuzorEdeveLoginWithTicket === 'function' && typeof openUrlInSystemBrowser === 'function') { run(); }
  else { setTimeout(function () { whenBound(run); }, 20); }
}
"""

DEMO_TICKET = "demo"

# Its colours are the ones tests look for: the page's background, the button
# and, once the client has bound the ticket function, the button's frame.
_DEMO_PAGE = """<style>
html, body { margin: 0; height: 100%; background: #1B2A38; overflow: hidden; font-family: sans-serif; }
#title { position: absolute; left: 0; right: 0; top: 18%; text-align: center; font-size: 44px; color: #F0F0F0; }
#login { position: absolute; left: 50%; top: 45%; width: 320px; height: 96px; margin-left: -160px;
  background: #E8B030; color: #1B2A38; font-size: 36px; line-height: 96px; text-align: center;
  border: 8px solid #1B2A38; box-sizing: border-box; cursor: pointer; }
#login.bound { border-color: #40B0E0; }
</style>
<div id="title">Morvik Poker</div><div id="login">Log in</div>
<script>""" + _WAIT_FOR_FUNCTION + """
whenBound(function () {
  var button = document.getElementById('login');
  button.className = 'bound';
  button.addEventListener('click', function () { zuzorEdeveLoginWithTicket('""" + DEMO_TICKET + """'); });
});
</script>"""

PAGES = {
    "/login/demo": _DEMO_PAGE,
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
