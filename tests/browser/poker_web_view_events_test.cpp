#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "browser/cef_browser_params.h"
#include "foundation/defparser/definition_parser2.h"
#include "tests/browser/web_view_window_harness.h"

namespace {

using tndpokerlib::CPokerWebView;

std::string Event(const char* type, const std::string& text = "") { return text.empty() ? type : type + (" " + text); }

class PokerWebViewEventsTest : public CWebViewWindowTest {
 protected:
  std::shared_ptr<CPokerWebView> MakeView(const std::string& definition) {
    CTndVariant record;
    tnddefparser::CTndDefinitionParser2 parser(definition.c_str(), 0);
    parser.ParseVariant(record);
    auto view = std::dynamic_pointer_cast<CPokerWebView>(CPokerWebView::Create(record));
    m_events.Listen(*view, {tndpokerlib::kWebViewCreated, tndpokerlib::kWebViewStartLoading,
                            tndpokerlib::kWebViewNavigateTo, tndpokerlib::kWebViewFinishLoading,
                            tndpokerlib::kWebViewFailedLoading, tndpokerlib::kWebViewStopLoading,
                            tndpokerlib::kWebViewTitleChanged, tndpokerlib::kWebViewWantsToOpenPopup});
    return AddView(view, 0, 0, 64, 48);
  }
  // Opens the view's browser and waits until the page has finished loading.
  void Open(CPokerWebView& view, const std::string& url) {
    view.LoadUrl(url);
    view.CreateBrowser();
    ASSERT_TRUE(PassUntil([&] { return m_events.Has(Event(tndpokerlib::kWebViewFinishLoading, url)); }));
    // The start-up task has run once the browser was focused.
    ASSERT_TRUE(PassUntil([] { return !Browser()->GetLog().empty(); }));
  }
  bool PassUntilEvent(const std::string& line) {
    return PassUntil([&] { return m_events.Has(line); });
  }

  CWebViewEvents m_events;
};

// The first page is asked for before the view intercepts, so it raises no
// NavigateTo; the title comes from the page's renderer on its own road.
TEST_F(PokerWebViewEventsTest, LoadingRaisesItsEventsInOrderAndThePageTitle) {
  const auto view = MakeView("{}");
  const std::string url = Page("<html><head><title>Cashier</title></head></html>");
  Open(*view, url);
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewStopLoading)));
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewTitleChanged, "Cashier")));
  std::vector<std::string> lines = m_events.Lines();
  std::erase(lines, Event(tndpokerlib::kWebViewTitleChanged, "Cashier"));
  const std::vector<std::string> expected = {
      Event(tndpokerlib::kWebViewCreated), Event(tndpokerlib::kWebViewStartLoading),
      Event(tndpokerlib::kWebViewFinishLoading, url), Event(tndpokerlib::kWebViewStopLoading)};
  EXPECT_EQ(lines, expected);
}

TEST_F(PokerWebViewEventsTest, AFailedLoadGivesTheFailedUrl) {
  const auto view = MakeView("{}");
  Open(*view, Page("<html></html>"));
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/gone";
  view->LoadUrl(refused);
  EXPECT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewFailedLoading, refused)));
}

TEST_F(PokerWebViewEventsTest, ReloadLoadsThePageAgainAndCloseBrowserDetachesAtOnce) {
  const auto view = MakeView("{}");
  const std::string url = Page("<html></html>");
  Open(*view, url);
  const std::string finished = Event(tndpokerlib::kWebViewFinishLoading, url);
  view->Reload(true);
  EXPECT_TRUE(PassUntil([&] { return m_events.Count(finished) == 2; }));
  view->CloseBrowser();
  EXPECT_FALSE(view->IsValid());
  EXPECT_TRUE(PassUntilNoBrowser());
  view->Reload(false);
  Pass();
  EXPECT_EQ(m_events.Count(finished), 2u) << "no browser, no reload";
}

struct SInterceptionCase {
  const char* what;
  const char* definition;
};

void PrintTo(const SInterceptionCase& c, std::ostream* out) { *out << c.what; }

class PokerWebViewInterceptionTest : public PokerWebViewEventsTest,
                                     public ::testing::WithParamInterface<SInterceptionCase> {};

// Intercepting, the navigation check raises NavigateTo; otherwise the load
// start does. Either way once per navigation.
TEST_P(PokerWebViewInterceptionTest, NavigateToIsRaisedOncePerNavigation) {
  const auto view = MakeView(GetParam().definition);
  Open(*view, Page("<html></html>"));
  const std::string next = Page("<html><body>next</body></html>");
  RunInPage("location.href = '" + next + "';");
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewFinishLoading, next)));
  EXPECT_EQ(m_events.Count(Event(tndpokerlib::kWebViewNavigateTo, next)), 1u) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PokerWebViewInterceptionTest,
                         ::testing::Values(SInterceptionCase{"intercepting", "{}"},
                                           SInterceptionCase{"not intercepting", R"({"interceptRequests": false})"}));

TEST_F(PokerWebViewEventsTest, ListedUrlsGoToTheSystemBrowserOnlyWhenTheyAreWebAddresses) {
  const auto view = MakeView(R"({"tag": {"urls_intercept_for_system_browser": ["external", "mailto:"]}})");
  Open(*view, Page("<html></html>"));
  const std::string external = m_server.Url("/html?html=external");
  RunInPage("location.href = '" + external +
            "'; window.open('mailto:ann@example.com');"
            "window.open('" +
            external + "&popup=1'); document.title = 'asked';");
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewTitleChanged, "asked")));
  ASSERT_TRUE(PassUntil([&] { return Opened().size() == 2; }));
  std::vector<std::string> opened = Opened();
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{external, external + "&popup=1"}));
  EXPECT_FALSE(m_events.Has(Event(tndpokerlib::kWebViewFinishLoading, external)));
  EXPECT_FALSE(m_events.Has(Event(tndpokerlib::kWebViewNavigateTo, external)));
  const std::vector<std::string> log = Browser()->GetLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "popup cancelled mailto:ann@example.com"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "popup cancelled " + external + "&popup=1"), log.end());
}

TEST_F(PokerWebViewEventsTest, AListenerThatStopsThePopupKeepsItFromTheSystemBrowser) {
  const auto view = MakeView(R"({"tag": {"urls_intercept_for_system_browser": [""]}})");
  m_events.Stop(tndpokerlib::kWebViewWantsToOpenPopup);
  Open(*view, Page("<html></html>"));
  const std::string target = m_server.Url("/html?html=popup");
  RunInPage("window.open('" + target + "'); document.title = 'asked';");
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewTitleChanged, "asked")));
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewWantsToOpenPopup, target)));
  EXPECT_TRUE(Opened().empty());
  const std::vector<std::string> log = Browser()->GetLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "popup cancelled " + target), log.end());
}

TEST_F(PokerWebViewEventsTest, TheBrowsersCursorBecomesTheApplicationsCursor) {
  const auto view = MakeView("{}");
  Open(*view, Page("<html></html>"));
  const std::pair<int32_t, int32_t> cases[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {0, 1}, {9, 1}};
  for (const auto& [browserCursor, kind] : cases) {
    Browser()->ChangeCursor(browserCursor);
    EXPECT_EQ(m_webApp.GetCursorHandle(), kind) << "browser cursor " << browserCursor;
  }
}

TEST_F(PokerWebViewEventsTest, APagePointIsPlacedOnTheScreenFromTheViewsPlaceInTheWindow) {
  const auto view = MakeView("{}");
  m_stage->Lock();
  view->SetPosition(20, 10);
  m_stage->Unlock();
  int32_t screenX = 0;
  int32_t screenY = 0;
  ASSERT_TRUE(view->GetScreenPoint(5, 6, screenX, screenY));
  libvint::SPoint expected;
  ASSERT_TRUE(m_window->ClientToScreen(libvint::SPoint{25, 16}, &expected));
  EXPECT_EQ(screenX, expected.x);
  EXPECT_EQ(screenY, expected.y);
  EXPECT_FALSE(std::make_shared<CPokerWebView>()->GetScreenPoint(5, 6, screenX, screenY)) << "on no stage";
}

TEST_F(PokerWebViewEventsTest, TransparencyRecreatesTheBrowserOnlyWhenItChanges) {
  const auto view = MakeView("{}");
  Open(*view, Page("<html></html>"));
  const int first = Browser()->GetIdentifier();
  view->SetTransparent(false);
  view->SetTransparent(true);
  ASSERT_TRUE(PassUntil([&] { return Browser()->GetIdentifier() != first && view->IsValid(); }));
  ASSERT_TRUE(PassUntil([] { return platform::browser::CBrowserProcess::GetBrowsers().size() == 1; }));
  EXPECT_EQ(Browser()->GetBrowserSettings().backgroundColor, 0x00FFFFFFu);
  EXPECT_EQ(m_events.Count(Event(tndpokerlib::kWebViewCreated)), 2u);
}

TEST_F(PokerWebViewEventsTest, AUrlSetWhileTheBrowserIsAskedForIsLoadedOnceItExists) {
  const auto view = MakeView("{}");
  const std::string first = Page("<html><title>first</title></html>");
  const std::string second = Page("<html><title>second</title></html>");
  view->LoadUrl(first);
  view->CreateBrowser();
  ASSERT_TRUE(view->IsBrowserRequested());
  view->LoadUrl(second);
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewFinishLoading, second)));
  EXPECT_EQ(view->GetUrl(), second);
}

// A derived view that hands in a cookie before its browser exists.
class CCookieView : public CPokerWebView {
 public:
  using CTndWebViewBase::AddPendingCookie;
};

TEST_F(PokerWebViewEventsTest, CookiesHandedInBeforeTheBrowserExistsAreSentWithItsRequests) {
  auto view = std::make_shared<CCookieView>();
  m_events.Listen(*view, {tndpokerlib::kWebViewCreated, tndpokerlib::kWebViewTitleChanged});
  AddView(view, 0, 0, 64, 48);
  view->AddPendingCookie(m_server.Url("/"), "session=abc; Path=/");
  view->AddPendingCookie(m_server.Url("/"), "theme=dark");
  view->LoadUrl("about:blank");
  view->CreateBrowser();
  ASSERT_TRUE(PassUntilEvent(Event(tndpokerlib::kWebViewCreated)));
  view->LoadUrl(m_server.Url("/cookies/html"));
  EXPECT_TRUE(PassUntil([&] {
    const auto lines = m_events.Lines();
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("session=abc") != std::string::npos && line.find("theme=dark") != std::string::npos;
    });
  }));
}

TEST_F(PokerWebViewEventsTest, WithoutARunningEngineTheRequestFallsBack) {
  m_service->Stop();
  m_service = tndpokerlib::CTanduWebViewService::Instance();
  const auto view = MakeView("{}");
  view->CreateBrowser();
  EXPECT_FALSE(view->IsBrowserRequested());
  EXPECT_TRUE(m_events.Lines().empty());
  ASSERT_TRUE(m_service->Start());
}

}  // namespace
