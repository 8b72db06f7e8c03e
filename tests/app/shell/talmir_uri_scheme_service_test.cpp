#include "app/shell/talmir_uri_scheme_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "libvint/core/event_dispatcher.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/deeplink_service.h"

namespace {

using tndpokerlib::testing::ParseJson;

// The handler over a real deep-link service whose "getdeeplink" is recorded,
// with "app_invoke" raised on a dispatcher of the test's own.
class TalmirUriSchemeServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tndpokerlib::STndClientServicesContext services;
    services.sendGetDeeplink = [this](const TTndString<char>& view) {
      m_sent.push_back(view.c_str());
      return true;
    };
    m_deeplinks = std::make_shared<tndpokerlib::CTndDeeplinkService>(services);
    ASSERT_TRUE(m_deeplinks->Init(CTndVariant()));
    CTalmirUriSchemeService::SContext context;
    context.invokeSource = [this]() -> libvint::IEventDispatcher* { return &m_invokes; };
    context.deeplinks = [this]() -> tndpokerlib::ITndDeeplinkService* { return m_deeplinks.get(); };
    context.openLink = [this](const TTndString<char>& url) {
      m_opened.push_back(url.c_str());
      return true;
    };
    m_handler = std::make_shared<CTalmirUriSchemeService>(std::move(context));
    ASSERT_TRUE(m_handler->Init(CTndVariant()));
  }

  void Invoke(const std::string& link) {
    TTndString<char> commandLine = ("/opt/client " + link).c_str();
    m_invokes.DispatchEventWith("app_invoke", false, &commandLine);
  }

  std::vector<std::string> m_sent;
  std::vector<std::string> m_opened;
  libvint::CEventDispatcher m_invokes;
  std::shared_ptr<tndpokerlib::CTndDeeplinkService> m_deeplinks;
  std::shared_ptr<CTalmirUriSchemeService> m_handler;
};

TEST(TalmirUriSchemeViewTest, TakesTheViewBetweenTheSlashesAndTheQuery) {
  struct SCase {
    const char* link;
    const char* view;
  } cases[] = {
      {"zuzoredeve://promotions?x=1", "promotions"},
      {"zuzoredeve://promotions", "promotions"},
      {"zuzoredeve://lobby/cash-games_2.v?a", "lobby/cash-games_2.v"},
      {"zuzoredeve://registration?tgt=TGT-1", nullptr},
      {"zuzoredeve:promotions", nullptr},
      {"zuzoredeve://?x=1", nullptr},
      {"zuzoredeve://pro motions", nullptr},
      {"zuzoredeve://a%2Fb", nullptr},
      {"zuzoredeve://a;rm", nullptr},
      {"https://promotions", nullptr},
  };
  for (const SCase& each : cases) {
    TTndString<char> view = "untouched";
    EXPECT_EQ(CTalmirUriSchemeService::ViewOfLink(each.link, view), each.view != nullptr) << each.link;
    EXPECT_EQ(std::string(view.c_str()), each.view != nullptr ? each.view : "untouched") << each.link;
  }
  const std::string longest(CTalmirUriSchemeService::kMaxViewLength, 'v');
  TTndString<char> view;
  EXPECT_TRUE(CTalmirUriSchemeService::ViewOfLink(("zuzoredeve://" + longest).c_str(), view));
  EXPECT_FALSE(CTalmirUriSchemeService::ViewOfLink(("zuzoredeve://" + longest + "v").c_str(), view));
}

// Links before the login wait, at most eight,
// and go out in order once the handler starts after the deep-link service.
TEST_F(TalmirUriSchemeServiceTest, LinksBeforeTheLoginWaitInOrderUntilTheStart) {
  Invoke("zuzoredeve://promotions?x=1");
  Invoke("\"zuzoredeve://registration?tgt=T\"");
  for (int i = 0; i < 8; ++i) Invoke("zuzoredeve://view" + std::to_string(i));
  EXPECT_TRUE(m_sent.empty());
  ASSERT_TRUE(m_deeplinks->Start());
  ASSERT_TRUE(m_handler->Start());
  EXPECT_EQ(m_sent,
            (std::vector<std::string>{"promotions", "view0", "view1", "view2", "view3", "view4", "view5", "view6"}));
  Invoke("zuzoredeve://shop");
  EXPECT_EQ(m_sent.back(), "shop") << "after the start a link goes out at once";
  EXPECT_EQ(m_sent.size(), 9u);
}

TEST_F(TalmirUriSchemeServiceTest, OpensOnlyWebLinksAnsweredForItsOwnRequests) {
  ASSERT_TRUE(m_deeplinks->Start());
  ASSERT_TRUE(m_handler->Start());
  struct SCase {
    const char* record;
    const char* opened;
  } cases[] = {
      {R"({"customData": {"source": "app_invoke", "uri": "u"}, "deeplink": {"link": "https://x/p"}})", "https://x/p"},
      {R"({"customData": {"source": "app_invoke", "uri": "u"}, "deeplink": {"link": "http://x/q"}})", "http://x/q"},
      {R"({"customData": {"source": "app_invoke"}, "deeplink": {"link": "file:///etc/passwd"}})", nullptr},
      {R"({"customData": {"source": "app_invoke"}, "deeplink": {"link": "javascript:void"}})", nullptr},
      {R"({"customData": {"source": "app_invoke"}, "error": "NOVIEW"})", nullptr},
      {R"({"customData": {"source": "webview"}, "deeplink": {"link": "https://x/r"}})", nullptr},
      {R"({"deeplink": {"link": "https://x/s"}})", nullptr},
  };
  for (const SCase& each : cases) {
    m_opened.clear();
    EXPECT_EQ(m_handler->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DEEPLINK_RECEIVED, ParseJson(each.record)),
              -1);
    EXPECT_EQ(m_opened, each.opened ? std::vector<std::string>{each.opened} : std::vector<std::string>{})
        << each.record;
  }
}

}  // namespace
