#include <gtest/gtest.h>

#include "browser/tandu_cef_browser_client.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_process.h"
#include "tests/browser/engine_harness.h"
#include "tests/support/test_http_server.h"

namespace {

class BrowserLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_server.IsRunning()); }
  void TearDown() override {
    m_engine.Shutdown();
    EXPECT_EQ(m_engine.NewThreadViolations(), 0);
  }

  std::string Page(const std::string& html) { return HtmlPageUrl(m_server, html); }

  bool WaitFor(const std::string& prefix) {
    return m_engine.PumpUntil([&] { return m_listener.Has(prefix); });
  }

  // The recorded lines that start with one of the prefixes, in order.
  std::vector<std::string> Only(const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    for (const std::string& line : m_listener.Events()) {
      for (const std::string& prefix : prefixes) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
          lines.push_back(line);
          break;
        }
      }
    }
    return lines;
  }

  CTestHttpServer m_server;
  CRecordingListener m_listener;
  CEngineHarness m_engine;
};

TEST_F(BrowserLoadTest, LoadEventsComeInOrderWithTheRealStatus) {
  const std::string url = m_server.Url("/status/404");
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, url));
  ASSERT_TRUE(WaitFor("loading stopped"));
  ASSERT_TRUE(WaitFor("paint"));
  const std::vector<std::string> expected = {"created", "loading started", "start " + url, "finished main 404 " + url,
                                             "loading stopped"};
  EXPECT_EQ(Only({"created", "loading", "start", "finished", "failed"}), expected);
}

TEST_F(BrowserLoadTest, RefusedConnectionGivesTheMappedError) {
  const std::string url = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, url));
  ASSERT_TRUE(WaitFor("loading stopped"));
  EXPECT_EQ(Only({"loading", "start", "finished", "failed"}),
            (std::vector<std::string>{"loading started", "start " + url,
                                      "failed main -102 ERR_CONNECTION_REFUSED " + url, "loading stopped"}));
}

TEST_F(BrowserLoadTest, RedirectPassesTheNavigationCheckForEachHop) {
  const std::string target = m_server.Url("/status/200");
  const std::string start = m_server.Url("/redirect?to=" + UrlEncode("/status/200"));
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, "about:blank"));
  ASSERT_TRUE(WaitFor("loading stopped"));
  m_listener.Client()->SetInterceptRequests(true);
  m_listener.Client()->LoadURL(start.c_str());
  ASSERT_TRUE(WaitFor("finished main 200 " + target));
  EXPECT_EQ(Only({"navigate", "start", "finished"}),
            (std::vector<std::string>{"start about:blank", "finished main 200 about:blank", "navigate " + start,
                                      "start " + start, "navigate " + target, "finished main 200 " + target}))
      << "the load starts at the asked address; its redirect is asked about before it goes on";
}

TEST_F(BrowserLoadTest, VetoedNavigationIsHiddenWhileIntercepting) {
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, "about:blank"));
  ASSERT_TRUE(WaitFor("loading stopped"));
  m_listener.VetoNavigationsContaining("/status/201");
  m_listener.Client()->SetInterceptRequests(true);
  m_listener.Client()->LoadURL(m_server.Url("/status/201").c_str());
  m_listener.Client()->LoadURL(m_server.Url("/status/202").c_str());
  ASSERT_TRUE(WaitFor("finished main 202"));
  EXPECT_EQ(m_listener.Count("navigate"), 2u);
  EXPECT_FALSE(m_listener.Has("failed")) << "the -3 of a cancelled navigation stays hidden";
  EXPECT_FALSE(m_listener.Has("finished main 201"));
}

TEST_F(BrowserLoadTest, WithoutInterceptingNavigationsAreNotAskedAbout) {
  m_listener.VetoNavigationsContaining("/status/");
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, m_server.Url("/status/200")));
  ASSERT_TRUE(WaitFor("finished main 200"));
  EXPECT_FALSE(m_listener.Has("navigate"));
}

TEST_F(BrowserLoadTest, CookiesAreCapturedReadBackSentAndDeleted) {
  const std::string setting =
      m_server.Url("/status/200?header=" + UrlEncode("Set-Cookie:sid=YWJjZA==; Path=/; HttpOnly"));
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, setting));
  ASSERT_TRUE(WaitFor("finished main 200"));
  auto* client = m_listener.Client();
  TTndString<char> value;
  ASSERT_TRUE(client->GetCookie("sid", value));
  EXPECT_EQ(value, "YWJjZA==");

  const std::string base = m_server.Url("/");
  ASSERT_TRUE(client->SetCookie(base, "lang=fr; Path=/"));
  client->LoadURL(m_server.Url("/cookies/html").c_str());
  ASSERT_TRUE(WaitFor("title "));
  EXPECT_EQ(m_listener.LastTitle(), "sid=YWJjZA==; lang=fr");

  ASSERT_TRUE(client->DeleteCookies(base, "sid"));
  client->Reload(false);
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.LastTitle() == "lang=fr"; }));
  ASSERT_TRUE(client->DeleteCookies(base, ""));
  const size_t loads = m_listener.Count("finished main 200");
  client->Reload(true);
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.Count("finished main 200") == loads + 1; }));
  EXPECT_EQ(m_listener.LastTitle(), "") << "no cookie is left to send";
}

// A page's sub-frames load with it; only its main frame's load is told.
TEST_F(BrowserLoadTest, SubFrameLoadsAreNotToldApart) {
  const std::string sub = Page("<html><body><script>parent.document.title = 'sub loaded';</script></body></html>");
  const std::string main = Page("<html><body><iframe src=\"" + sub + "\"></iframe></body></html>");
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, main));
  ASSERT_TRUE(WaitFor("loading stopped"));
  ASSERT_TRUE(WaitFor("title sub loaded"));
  EXPECT_EQ(Only({"start", "finished"}), (std::vector<std::string>{"start " + main, "finished main 200 " + main}));
}

TEST_F(BrowserLoadTest, PopupsAskTheViewAndOpenOnlyWhenItAgrees) {
  const std::string url = m_server.Url("/html?html=" + UrlEncode("<html><head><title>popups</title></head></html>"));
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, url));
  ASSERT_TRUE(WaitFor("title popups"));
  const auto browser = m_engine.LastBrowser();
  auto* client = m_listener.Client();
  client->ExecuteJavaScript("window.open('http://127.0.0.1/refused'); document.title = 'one';");
  ASSERT_TRUE(WaitFor("title one"));
  m_listener.AllowPopups(true);
  client->ExecuteJavaScript("window.open('http://127.0.0.1/allowed'); document.title = 'two';");
  ASSERT_TRUE(WaitFor("title two"));
  EXPECT_TRUE(m_listener.Has("popup " + url + " http://127.0.0.1/refused"));
  EXPECT_TRUE(m_listener.Has("popup " + url + " http://127.0.0.1/allowed"));
  client->DetachListener();
  client->ExecuteJavaScript("window.open('http://127.0.0.1/unasked');");
  ASSERT_TRUE(m_engine.PumpUntil([&] {
    const auto log = browser->GetLog();
    return !log.empty() && log.back().find("unasked") != std::string::npos;
  }));
  const auto log = browser->GetLog();
  const std::vector<std::string> popups(log.end() - 3, log.end());
  EXPECT_EQ(popups, (std::vector<std::string>{"popup cancelled http://127.0.0.1/refused",
                                              "popup opened http://127.0.0.1/allowed",
                                              "popup cancelled http://127.0.0.1/unasked"}))
      << "without a view to ask, no popup opens";
}

// Pages read an element's text by its id (the login page's ticket): the
// text between its tags, inner tags left out and entities decoded; ids are
// case-sensitive, the first element of an id wins, an unknown id is null.
TEST_F(BrowserLoadTest, ElementsAreFoundByIdWithTheirText) {
  const std::string html =
      "<html><head><title>ids</title></head><body>"
      "<div id=\"clientTicket\">T-<b>42</b> &amp; more</div>"
      "<span id='other'>first</span><p id=\"other\">second</p>"
      "<p>a text with id=\"fake\" in it</p></body></html>";
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, Page(html)));
  ASSERT_TRUE(WaitFor("title ids"));
  auto* client = m_listener.Client();
  const struct {
    const char* id;
    const char* title;
  } cases[] = {{"clientTicket", "T-42 & more"},
               {"other", "first"},
               {"clientticket", "null"},
               {"fake", "null"},
               {"missing", "null"}};
  int run = 0;
  for (const auto& c : cases) {
    const std::string script = std::string("var e = document.getElementById('") + c.id + "'); document.title = '" +
                               std::to_string(run) + " ' + (e ? e.textContent : 'null');";
    client->ExecuteJavaScript(script.c_str());
    EXPECT_TRUE(WaitFor("title " + std::to_string(run) + " " + c.title)) << c.id;
    ++run;
  }
}

TEST_F(BrowserLoadTest, PageBackgroundColourIsPainted) {
  ASSERT_TRUE(m_engine.OpenBrowser(m_listener, Page("<html><body bgcolor=\"#336699\"></body></html>")));
  ASSERT_TRUE(m_engine.PumpUntil([&] { return m_listener.LastPaintPixel() == 0xFF336699u; }));
}

}  // namespace
