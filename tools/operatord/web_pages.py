"""The operator's help page of the test double, for the client's in-app
browser: a page with a stylesheet, a script that builds part of it and the
page functions the in-app browser binds ("protectData" fills its last line
with the client's answer, "closeWebView" closes the browser from the page's
button).

It is served at /web/help.html (with /web/help.css and /web/help.js). With
--help-page the configuration's "helpPage" link names it, so that the lobby
slide menu's "Help" opens it (demo mode: TND_DEMO_DOUBLE_OPTIONS=--help-page).
"""

_PAGE = """<!DOCTYPE html>
<html><head><title>Help</title>
<link rel="stylesheet" href="help.css"><script src="help.js"></script>
</head><body>
<h1>Help</h1>
<ul id="topics"></ul>
<p id="answer">Asking the client...</p>
<button id="close">Close</button>
</body></html>
"""

_STYLES = """body { margin: 0; padding: 24px 40px; background: #F2ECDA; font: 16px sans-serif; color: #202020; }
h1 { margin: 0 0 16px; font-size: 32px; color: #1E78C8; }
ul { list-style: none; padding: 0; }
li { margin: 0 0 8px; padding: 12px 16px; width: 420px; background: #FFFFFF; border-left: 6px solid #E0A020; }
#answer { color: #707070; }
#answer.answered { color: #208040; }
button { padding: 10px 24px; border: 0; background: #C03090; color: #FFFFFF; font-size: 16px; }
"""

_SCRIPT = """document.addEventListener('DOMContentLoaded', function () {
  var topics = ['Getting started', 'Cash games', 'Tournaments', 'Your account'];
  var list = document.getElementById('topics');
  topics.forEach(function (topic) {
    var item = document.createElement('li');
    item.textContent = topic;
    list.appendChild(item);
  });
  var answer = document.getElementById('answer');
  function ask() {
    if (typeof protectData !== 'function') { setTimeout(ask, 50); return; }
    protectData('help').success(function (text) {
      answer.textContent = text ? 'The client answered the page.' : 'The client could not answer.';
      answer.className = 'answered';
    });
  }
  ask();
  document.getElementById('close').addEventListener('click', function () {
    if (typeof closeWebView === 'function') { closeWebView(); }
  });
});
"""

FILES = {
    "/web/help.html": (_PAGE, "text/html"),
    "/web/help.css": (_STYLES, "text/css"),
    "/web/help.js": (_SCRIPT, "application/javascript"),
}


def add_arguments(parser):
    parser.add_argument("--help-page", action="store_true",
                        help="the configuration's help link names the double's help page")


def extend_configuration(double, configuration, base):
    if double.options.help_page:
        configuration["helpPage"] = {"url": base + "/web/help.html", "title": "Help"}


def serve(handler, path):
    """Answers a request for one of the page's files; False for any other path."""
    served = FILES.get(path)
    if served is None:
        return False
    handler.reply(200, served[0].encode(), served[1])
    return True
