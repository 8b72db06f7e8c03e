#include <gtest/gtest.h>

#include <atomic>
#include <ostream>

#include "foundation/defparser/definition_parser2.h"
#include "tests/browser/web_view_window_harness.h"

namespace {

using tndpokerlib::CPokerWebView;

// Counts the bindings-ready announcements of its main frame (derived views
// bind their own functions there).
class CCountingView : public CPokerWebView {
 public:
  void AddCustomBindings(bool isMainFrame) override {
    if (isMainFrame) {
      ++m_mainFrameBindings;
    }
  }
  std::atomic<int> m_mainFrameBindings{0};
};

class PokerWebViewBridgeTest : public CWebViewWindowTest {
 protected:
  std::shared_ptr<CCountingView> OpenView(const std::string& url, const std::string& definitionKeys) {
    return OpenView(url, definitionKeys, m_events);
  }
  std::shared_ptr<CCountingView> OpenView(const std::string& url, const std::string& definitionKeys,
                                          CWebViewEvents& events) {
    auto view = std::make_shared<CCountingView>();
    CTndVariant record;
    tnddefparser::CTndDefinitionParser2 parser(definitionKeys.c_str(), 0);
    parser.ParseVariant(record);
    record.SetKey("url", url);
    view->LoadDefinition(record);
    events.Listen(*view, {tndpokerlib::kWebViewCloseRequested, tndpokerlib::kWebViewOpenExternalLinkRequested,
                          tndpokerlib::kWebViewCreated, tndpokerlib::kWebViewFinishLoading,
                          tndpokerlib::kWebViewTitleChanged, tndpokerlib::kWebViewNavigateTo});
    AddView(view, 0, 0, 64, 48);
    view->CreateBrowser();
    EXPECT_TRUE(PassUntil([&] { return events.Has(std::string(tndpokerlib::kWebViewFinishLoading) + " " + url); }));
    return view;
  }

  bool PassUntilTitle(const std::string& title) {
    return PassUntil([&] { return m_events.Has(std::string(tndpokerlib::kWebViewTitleChanged) + " " + title); });
  }

  static constexpr const char* kAllFunctions =
      R"({"jsFuncNameCloseWebView": "closeView", "jsFuncNameOpenLinkAsDeeplink": "openDeeplink",
          "jsFuncNameOpenGenericLink": "openLink", "jsFuncNameRequestDeeplink": "requestLink",
          "jsCallbackFuncNameHandleDeeplinkResponse": "onDeeplink"})";

  CWebViewEvents m_events;
};

TEST_F(PokerWebViewBridgeTest, PageFunctionsRaiseTheViewsEventsAndTheDeeplinkAnswerReachesThePage) {
  const auto view = OpenView(Page(ReadTestPage("web_view_functions.html")), kAllFunctions);
  ASSERT_TRUE(PassUntil([&] { return view->m_mainFrameBindings.load() == 1; }));
  RunInPage("openDeeplink('zuzoredeve://lobby'); openLink('https://example.com/x'); openLink();");
  const std::string request = tndpokerlib::kWebViewOpenExternalLinkRequested;
  ASSERT_TRUE(PassUntil([&] { return m_events.Has(request + "  as link"); }));
  EXPECT_TRUE(m_events.Has(request + " zuzoredeve://lobby as deep link"));
  EXPECT_TRUE(m_events.Has(request + " https://example.com/x as link"));

  RunInPage("requestLink(); requestLink('cashier');");
  ASSERT_TRUE(PassUntil([&] { return !m_container->m_deeplink->Links().empty(); }));
  EXPECT_EQ(m_container->m_deeplink->Links(), std::vector<std::string>{"cashier"});
  m_container->m_deeplink->Answer(m_container->m_deeplink->LastId(), "zuzoredeve://cashier?a=\"1\"");
  EXPECT_TRUE(PassUntilTitle("deeplink zuzoredeve://cashier?a=\"1\""));
}

TEST_F(PokerWebViewBridgeTest, AStoppedCloseKeepsTheBrowserAndAnUnstoppedOneClosesIt) {
  const auto view = OpenView(Page(ReadTestPage("web_view_functions.html")), kAllFunctions);
  ASSERT_TRUE(PassUntil([&] { return view->m_mainFrameBindings.load() == 1; }));
  m_events.Stop(tndpokerlib::kWebViewCloseRequested);
  RunInPage("closeView(); document.title = 'asked once';");
  ASSERT_TRUE(PassUntilTitle("asked once"));
  EXPECT_EQ(m_events.Count(tndpokerlib::kWebViewCloseRequested), 1u);
  EXPECT_TRUE(view->IsValid());

  CWebViewEvents unstopped;
  const auto plain = OpenView(Page(ReadTestPage("web_view_functions.html")), kAllFunctions, unstopped);
  ASSERT_TRUE(PassUntil([&] { return plain->m_mainFrameBindings.load() == 1; }));
  RunInPage("closeView();");
  ASSERT_TRUE(PassUntil([&] { return !plain->IsValid(); }));
  EXPECT_TRUE(PassUntil([] { return platform::browser::CBrowserProcess::GetBrowsers().size() == 1; }));
  EXPECT_TRUE(view->IsValid());
}

// A new page in the same view is bound again: its functions call the
// handlers registered for the first page, once per call, and the deep-link
// answer reaches the new page's callback.
TEST_F(PokerWebViewBridgeTest, ANewPageInTheSameViewIsBoundAgainToTheFirstHandlers) {
  const auto view = OpenView(Page(ReadTestPage("web_view_functions.html")), kAllFunctions);
  ASSERT_TRUE(PassUntil([&] { return view->m_mainFrameBindings.load() == 1; }));
  view->Reload(false);
  ASSERT_TRUE(PassUntil([&] { return view->m_mainFrameBindings.load() == 2; }));
  RunInPage("openLink('https://example.com/again'); requestLink('lobby'); document.title = 'called';");
  ASSERT_TRUE(PassUntilTitle("called"));
  const std::string request =
      std::string(tndpokerlib::kWebViewOpenExternalLinkRequested) + " https://example.com/again as link";
  ASSERT_TRUE(PassUntil([&] { return m_events.Has(request); }));
  ASSERT_TRUE(PassUntil([&] { return !m_container->m_deeplink->Links().empty(); }));
  m_container->m_deeplink->Answer(m_container->m_deeplink->LastId(), "zuzoredeve://lobby");
  EXPECT_TRUE(PassUntilTitle("deeplink zuzoredeve://lobby"));
  EXPECT_EQ(m_events.Count(request), 1u);
  EXPECT_EQ(m_container->m_deeplink->Links(), std::vector<std::string>{"lobby"});
}

struct SInjectionCase {
  const char* what;
  const char* definition;
  const char* title;
  int bindings;
};

void PrintTo(const SInjectionCase& c, std::ostream* out) { *out << c.what; }

class PokerWebViewInjectionTest : public PokerWebViewBridgeTest,
                                  public ::testing::WithParamInterface<SInjectionCase> {};

// The page tells whether the bridge object existed while its own scripts
// ran; the view counts the bindings announced, once per injection. The page
// holds a sub-frame, whose loading never injects.
TEST_P(PokerWebViewInjectionTest, InjectsOncePerMainFrameLoadAtTheConfiguredTime) {
  const SInjectionCase& c = GetParam();
  std::string page = ReadTestPage("web_view_functions.html");
  page.replace(page.find("</body>"), 7, "<iframe src=\"" + m_server.Url("/html?html=sub") + "\"></iframe></body>");
  // The main frame's load, which the view waits for, ends after its sub-frame's.
  const auto view = OpenView(Page(page), c.definition);
  ASSERT_TRUE(PassUntilTitle(c.title)) << c.what;
  RunInPage("document.title = 'settled';");
  ASSERT_TRUE(PassUntilTitle("settled"));
  EXPECT_EQ(view->m_mainFrameBindings.load(), c.bindings) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PokerWebViewInjectionTest,
    ::testing::Values(SInjectionCase{"at load finish", R"({"jsFuncNameCloseWebView": "closeView"})",
                                     "scripts ran before the injection", 1},
                      SInjectionCase{"at load start",
                                     R"({"jsFuncNameCloseWebView": "closeView", "injectionOnPageStart": true})",
                                     "scripts ran after the injection", 1},
                      SInjectionCase{"the callback name alone",
                                     R"({"jsCallbackFuncNameHandleDeeplinkResponse": "onDeeplink"})",
                                     "scripts ran before the injection", 0}));

TEST_F(PokerWebViewBridgeTest, APageOfAnotherOriginCannotCallThePageFunctions) {
  const auto view = OpenView(Page(ReadTestPage("web_view_functions.html")), kAllFunctions);
  ASSERT_TRUE(PassUntil([&] { return view->m_mainFrameBindings.load() == 1; }));
  const std::string foreign = Page(ReadTestPage("web_view_functions.html"), "localhost");
  RunInPage("location.href = '" + foreign + "';");
  ASSERT_TRUE(PassUntil([&] { return view->m_mainFrameBindings.load() == 2; }));
  RunInPage("closeView(); openLink('https://example.com/'); requestLink('lobby'); document.title = 'tried';");
  ASSERT_TRUE(PassUntilTitle("tried"));
  RunInPage("document.title = 'later';");
  ASSERT_TRUE(PassUntilTitle("later"));
  EXPECT_EQ(m_events.Count(tndpokerlib::kWebViewCloseRequested), 0u);
  const std::string link = tndpokerlib::kWebViewOpenExternalLinkRequested;
  EXPECT_EQ(m_events.Count(link + " https://example.com/ as link"), 0u);
  EXPECT_TRUE(m_container->m_deeplink->Links().empty());
  EXPECT_TRUE(view->IsValid());
}

}  // namespace
