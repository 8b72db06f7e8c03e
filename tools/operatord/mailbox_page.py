"""The player's messages page of the test double, for the client's in-app
browser: a heading, two messages and a button that closes the browser
("closeWebView").

It is served at /web/mailbox.html, and the configuration's "mailbox" link
names it, so that the lobby slide menu's "Messages" entry and the
unread-messages button open it.
"""

_PAGE = """<!DOCTYPE html>
<html><head><title>Messages</title>
<style>
body { margin: 0; padding: 24px 40px; background: #DCE8F5; font: 16px sans-serif; color: #202020; }
h1 { margin: 0 0 16px; font-size: 32px; color: #1E5AA0; }
li { margin: 0 0 8px; padding: 12px 16px; width: 420px; background: #FFFFFF; list-style: none; }
button { padding: 10px 24px; border: 0; background: #1E5AA0; color: #FFFFFF; font-size: 16px; }
</style></head><body>
<h1>Messages</h1>
<ul><li>Welcome to the tables!</li><li>Your Sit &amp; Go ticket is waiting.</li></ul>
<button id="close" onclick="if (typeof closeWebView === 'function') { closeWebView(); }">Close</button>
</body></html>
"""

PATH = "/web/mailbox.html"


def extend_configuration(configuration, base):
    configuration["mailbox"] = {"url": base + PATH, "title": "Messages"}


def serve(handler, path):
    """Answers a request for the page; False for any other path."""
    if path != PATH:
        return False
    handler.reply(200, _PAGE.encode(), "text/html")
    return True
