"""The operator's deposit page of the test double, for the client's in-app
browser: a page with a heading, an amount list and a button that closes the
browser ("closeWebView").

It is served at /web/deposit.html. With --deposit-page the configuration's
"pokercashierdeposit" link names it, so that the lobby's deposit button (the
cashier icon at the top bar's right end) opens it (demo mode:
TND_DEMO_DOUBLE_OPTIONS=--deposit-page).
"""

_PAGE = """<!DOCTYPE html>
<html><head><title>Deposit</title>
<style>
body { margin: 0; padding: 24px 40px; background: #E4F2DA; font: 16px sans-serif; color: #202020; }
h1 { margin: 0 0 16px; font-size: 32px; color: #2E8B3C; }
li { margin: 0 0 8px; padding: 12px 16px; width: 240px; background: #FFFFFF; list-style: none; }
button { padding: 10px 24px; border: 0; background: #2E8B3C; color: #FFFFFF; font-size: 16px; }
</style></head><body>
<h1>Deposit</h1>
<ul><li>10.00</li><li>25.00</li><li>50.00</li></ul>
<button id="close" onclick="if (typeof closeWebView === 'function') { closeWebView(); }">Close</button>
</body></html>
"""

PATH = "/web/deposit.html"


def add_arguments(parser):
    parser.add_argument("--deposit-page", action="store_true",
                        help="the configuration's deposit link names the double's deposit page")


def extend_configuration(double, configuration, base):
    if double.options.deposit_page:
        configuration["pokercashierdeposit"] = {"url": base + PATH, "title": "Deposit"}


def serve(handler, path):
    """Answers a request for the page; False for any other path."""
    if path != PATH:
        return False
    handler.reply(200, _PAGE.encode(), "text/html")
    return True
