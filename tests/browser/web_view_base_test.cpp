#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/poker_web_view.h"
#include "browser/web_view_services.h"
#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/iframe_layout.h"
#include "tests/browser/fake_web_view_services.h"

namespace {

using tndpokerlib::CPokerWebView;
using tndpokerlib::SWebViewExternalLinkRequest;

CTndVariant ParsedRecord(const char* text) {
  CTndVariant record;
  tnddefparser::CTndDefinitionParser2 parser(text, 0);
  parser.ParseVariant(record);
  return record;
}

// A view whose deep-link answers are recorded instead of sent to a page.
class CAnswerRecordingView : public CPokerWebView {
 public:
  void SendDeeplinkResponseToPage(const TTndString<char>& link) override { m_answers.push_back(link); }
  std::vector<std::string> m_answers;
};

std::shared_ptr<CAnswerRecordingView> MakeView(const char* definition) {
  auto view = std::make_shared<CAnswerRecordingView>();
  view->LoadDefinition(ParsedRecord(definition));
  return view;
}

TEST(WebViewDefinition, ReadsEveryWebViewKey) {
  const auto view = MakeView(R"({
    "url": "https://example.com/page", "transparent": true, "allowSystemContextMenu": true,
    "injectionOnPageStart": 1, "jsFuncNameCloseWebView": "closeView",
    "jsFuncNameOpenLinkAsDeeplink": "openDeeplink", "jsFuncNameOpenGenericLink": "app.openLink",
    "jsFuncNameRequestDeeplink": "requestDeeplink", "jsCallbackFuncNameHandleDeeplinkResponse": "onDeeplink",
    "interceptRequests": false,
    "tag": {"urls_intercept_for_system_browser": ["help.", 5, "/terms"]},
    "urls_intercept_for_system_browser": ["top-level"]})");
  EXPECT_EQ(view->GetUrl(), "https://example.com/page");
  EXPECT_TRUE(view->IsTransparent());
  EXPECT_TRUE(view->IsSystemContextMenuAllowed());
  EXPECT_TRUE(view->IsInjectionOnPageStart());
  EXPECT_FALSE(view->GetInterceptRequests());
  EXPECT_TRUE(view->HasPageFunctions());
  EXPECT_EQ(view->GetCloseWebViewFunctionName(), "closeView");
  EXPECT_EQ(view->GetOpenLinkAsDeeplinkFunctionName(), "openDeeplink");
  EXPECT_EQ(view->GetOpenGenericLinkFunctionName(), "app.openLink");
  EXPECT_EQ(view->GetRequestDeeplinkFunctionName(), "requestDeeplink");
  EXPECT_EQ(view->GetDeeplinkCallbackName(), "onDeeplink");
  EXPECT_EQ(view->GetSystemBrowserUrlPatterns(), (std::vector<TTndString<char>>{"help.", "", "/terms"}));
}

TEST(WebViewDefinition, MissingKeysKeepTheDefaultsAndPatternsAccumulate) {
  const auto view = MakeView(R"({"tag": {"urls_intercept_for_system_browser": ["a"]}})");
  view->LoadDefinition(ParsedRecord(R"({"tag": {"urls_intercept_for_system_browser": ["b"]}})"));
  EXPECT_TRUE(view->GetInterceptRequests());
  EXPECT_FALSE(view->IsTransparent());
  EXPECT_FALSE(view->HasPageFunctions());
  EXPECT_EQ(view->GetSystemBrowserUrlPatterns(), (std::vector<TTndString<char>>{"a", "b"}));
  EXPECT_TRUE(view->IsEnabled());
  EXPECT_TRUE(view->IsTouchable());
  EXPECT_TRUE(view->IsFocusable());
}

TEST(WebViewDefinition, AUrlThatIsNotTextLoadsTheEmptyText) {
  const auto view = MakeView(R"({"url": "about:blank"})");
  view->LoadDefinition(ParsedRecord(R"({"url": 5})"));
  EXPECT_EQ(view->GetUrl(), "");
}

struct SPageFunctionsCase {
  const char* what;
  const char* definition;
  bool present;
};

void PrintTo(const SPageFunctionsCase& c, std::ostream* out) { *out << c.what; }

class WebViewPageFunctionsTest : public ::testing::TestWithParam<SPageFunctionsCase> {};

TEST_P(WebViewPageFunctionsTest, PresentOnlyWhenOneOfTheFourNamesIsUsable) {
  EXPECT_EQ(MakeView(GetParam().definition)->HasPageFunctions(), GetParam().present) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebViewPageFunctionsTest,
    ::testing::Values(
        SPageFunctionsCase{"the callback alone", R"({"jsCallbackFuncNameHandleDeeplinkResponse": "cb"})", false},
        SPageFunctionsCase{"an empty name", R"({"jsFuncNameCloseWebView": ""})", false},
        SPageFunctionsCase{"a name that is not text", R"({"jsFuncNameCloseWebView": 3})", false},
        SPageFunctionsCase{"script in place of a name", R"({"jsFuncNameCloseWebView": "x=1;alert"})", false},
        SPageFunctionsCase{"a name starting with a digit", R"({"jsFuncNameOpenGenericLink": "1open"})", false},
        SPageFunctionsCase{"one usable name", R"({"jsFuncNameRequestDeeplink": "ask_$1"})", true}));

TEST(WebViewQueryKind, AnswersTheViewItsFrameLayoutAndItsWebView) {
  const auto view = MakeView("{}");
  EXPECT_EQ(view->QueryKind(1), static_cast<libvint::CDisplayObject*>(view.get()));
  EXPECT_EQ(view->QueryKind(2), static_cast<libvint::CDisplayObject*>(view.get()));
  EXPECT_EQ(view->QueryKind(10), static_cast<libvint::IFrameLayout*>(view.get()));
  EXPECT_EQ(view->QueryKind(16), static_cast<tndpokerlib::IWebView*>(view.get()));
  EXPECT_EQ(view->QueryKind(3), nullptr);
  EXPECT_EQ(view->QueryKind(0), nullptr);
}

TEST(WebViewLinks, OpenLinkRequestsCarryTheLinkAndItsKindToTheListener) {
  const auto view = MakeView("{}");
  view->OnJsOpenGenericLink("https://nobody.listens/");
  std::vector<std::pair<std::string, bool>> requests;
  const auto listener =
      libvint::CEventListener::Create(tndpokerlib::kWebViewOpenExternalLinkRequested, [&](libvint::IEvent* event) {
        const auto* request = static_cast<SWebViewExternalLinkRequest*>(event->GetData());
        requests.emplace_back(request->url, request->openAsDeeplink);
      });
  view->AddEventListener(listener);
  view->OnJsOpenLinkAsDeeplink("zuzoredeve://lobby");
  view->OnJsOpenGenericLink("");
  EXPECT_EQ(requests, (std::vector<std::pair<std::string, bool>>{{"zuzoredeve://lobby", true}, {"", false}}));
}

TEST(WebViewLinks, CloseFromThePageNeedsABrowser) {
  const auto view = MakeView("{}");
  int closeRequests = 0;
  const auto listener =
      libvint::CEventListener::Create(tndpokerlib::kWebViewCloseRequested, [&](libvint::IEvent*) { ++closeRequests; });
  view->AddEventListener(listener);
  view->OnJsCloseWebView();
  EXPECT_EQ(closeRequests, 0);
}

// The deep-link service of a fake container, installed for the test.
class WebViewDeeplinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tndpokerlib::TndSetWebViewServiceContainer([this] { return m_container; });
  }
  void TearDown() override { tndpokerlib::TndSetWebViewServiceContainer(nullptr); }

  CFakeDeeplinkService& Service() { return *m_container->m_deeplink; }

  std::shared_ptr<CFakeWebViewContainer> m_container = std::make_shared<CFakeWebViewContainer>();
  std::shared_ptr<CAnswerRecordingView> m_view = MakeView(R"({"jsCallbackFuncNameHandleDeeplinkResponse": "cb"})");
};

TEST_F(WebViewDeeplinkTest, AnswersReachThePageInTheOrderTheyComeForTheViewsOwnRequests) {
  m_view->OnJsRequestDeeplink("lobby");
  m_view->OnJsRequestDeeplink("cashier");
  EXPECT_EQ(m_view->GetPendingDeeplinkRequests(), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(Service().Links(), (std::vector<std::string>{"lobby", "cashier"}));
  Service().Answer(1, "zuzoredeve://lobby");
  Service().Answer(77, "zuzoredeve://someone-elses");
  EXPECT_EQ(m_view->GetPendingDeeplinkRequests(), (std::vector<int64_t>{2}));
  CTndVariant asText;
  asText.SetKey("id", "2");
  asText.GetOrAdd("deeplink")->SetKey("link", "zuzoredeve://cashier");
  Service().Raise(asText);
  EXPECT_EQ(m_view->m_answers, (std::vector<std::string>{"zuzoredeve://lobby", "zuzoredeve://cashier"}));
  EXPECT_TRUE(m_view->GetPendingDeeplinkRequests().empty());
}

TEST_F(WebViewDeeplinkTest, UnreadableAnswersAndEmptyOrRefusedRequestsSendNothing) {
  m_view->OnJsRequestDeeplink("");
  EXPECT_TRUE(Service().Links().empty());
  Service().SetEnabled(false);
  m_view->OnJsRequestDeeplink("lobby");
  EXPECT_TRUE(m_view->GetPendingDeeplinkRequests().empty());
  Service().SetEnabled(true);
  m_view->OnJsRequestDeeplink("lobby");
  const int64_t id = Service().LastId();
  CTndVariant error;
  error.GetOrAdd("id")->SetInt64(id);
  error.SetKey("error", "UNHANDLED");
  Service().Raise(error);
  CTndVariant notANumber;
  notANumber.SetKey("id", "2x");
  Service().Raise(notANumber);
  Service().Raise(CTndVariant());
  EXPECT_TRUE(m_view->m_answers.empty());
  EXPECT_TRUE(m_view->GetPendingDeeplinkRequests().empty()) << "the error answered the request";
}

TEST_F(WebViewDeeplinkTest, HidingTheViewDropsItsPendingRequests) {
  m_view->OnJsRequestDeeplink("lobby");
  m_view->SetVisible(false);
  Service().Answer(1, "zuzoredeve://lobby");
  EXPECT_TRUE(m_view->m_answers.empty());
}

TEST_F(WebViewDeeplinkTest, WithoutTheServiceTheRequestIsDroppedAndTheLookupTriedAgain) {
  const auto service = m_container->m_deeplink;
  m_container->m_deeplink.reset();
  m_view->OnJsRequestDeeplink("lobby");
  m_container->m_deeplink = service;
  m_view->OnJsRequestDeeplink("cashier");
  EXPECT_EQ(Service().Links(), (std::vector<std::string>{"cashier"}));
}

TEST_F(WebViewDeeplinkTest, AnAnswerAfterTheViewIsGoneReachesNothing) {
  m_view->OnJsRequestDeeplink("lobby");
  std::weak_ptr<CAnswerRecordingView> gone = m_view;
  m_view.reset();
  ASSERT_TRUE(gone.expired());
  std::thread answering([this] { Service().Answer(1, "zuzoredeve://lobby"); });
  answering.join();
}

}  // namespace
