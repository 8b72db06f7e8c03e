#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tests/tndpokerlib/services/cached_assets_engine_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/itrido_boost_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_trido_boost.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

constexpr const char* kBoostEntry = R"({"id": "tridoboost", "icon": "boost", "assets": {"textures": {"neon": [
    {"id": "promotions/tridoboost/neon/badge", "file": "app:/assets/promotions/tridoboost/neon/badge.png"},
    {"id": "promotions/tridoboost/neon/frame", "file": "app:/assets/promotions/tridoboost/neon/frame.png"}]}}})";

// The boost under the hub, its window 1000 to 2000 on the harness's clock.
class TridoBoostProviderTest : public ::testing::Test {
 protected:
  bool Begin(int64_t now, const std::string& ruleExtra = "", const std::string& session = "") {
    m_h.now = now;
    m_h.store.Login(R"({"jurisdiction": "DK", "country": "DK")" + session +
                    R"(, "promoeligibility": {"tridoboost": {"start": 1000, "stop": 2000, "themeid": "neon")" +
                    ruleExtra + "}}}");
    m_hub = m_h.MakeHub();
    if (!m_hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kBoostEntry + "]"))) return false;
    m_hub->Start();
    void* found = nullptr;
    if (!m_hub->QueryItemInterface(kTridoBoostItemInterfaceId, false, &found)) return false;
    m_item = static_cast<ITridoBoostPromotionProviderItem*>(found);
    return true;
  }

  void OptIns(const std::string& payLoad) {
    m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     testing::ServerMessage(R"({"tags": ["getoptins", "ok"], "payLoad": )" + payLoad + "}"));
  }

  CPromotionsHubHarness m_h;
  CPromotionsHelperService* m_hub = nullptr;
  ITridoBoostPromotionProviderItem* m_item = nullptr;
};

TEST_F(TridoBoostProviderTest, TheWindowOpensAndClosesOneSecondPastEachEnd) {
  ASSERT_TRUE(Begin(900));
  EXPECT_FALSE(m_item->IsAvailable(nullptr)) << "before the window";
  EXPECT_EQ("neon", std::string(m_item->GetThemeId().c_str()));
  EXPECT_EQ(2000, m_item->GetEndTime());
  m_h.Mark();
  m_h.Pass(100);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty()) << "101 000 ms after 900";
  EXPECT_TRUE(m_item->IsAvailable(nullptr)) << "the start itself is inside";
  m_h.Pass(1);
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"tridoboost"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));

  m_h.Mark();
  m_h.Pass(999);
  EXPECT_TRUE(m_item->IsRunningNow()) << "now equal to the end still runs";
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty());
  m_h.Pass(1);
  EXPECT_EQ(std::vector<std::string>{R"({"active":false,"id":"tridoboost"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  m_h.Mark();
  m_h.Pass(5000);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty()) << "no timer after the end";
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
}

TEST_F(TridoBoostProviderTest, StopCancelsThePendingTimer) {
  ASSERT_TRUE(Begin(900));
  m_hub->Stop();
  m_h.Mark();
  m_h.Pass(200);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty());
  EXPECT_TRUE(m_item->GetThemeId().empty());
}

TEST_F(TridoBoostProviderTest, OnlyAnOptedInPlayerInAnEligibleMarketGetsTheBoost) {
  struct SCase {
    const char* name;
    std::string rule;
    std::string optIns;
    bool available;
  };
  const SCase cases[] = {
      {"opt-in possible, not done", "", R"({"optableIn": ["tridoboost"]})", false},
      {"opted in", "", R"({"optedIn": ["tridoboost"]})", true},
      {"opted out of bonuses", "", R"({"optedIn": ["tridoboost"], "bonusoptout": true})", false},
      {"excluded jurisdiction", R"(, "excluded": ["DK"])", R"({"optedIn": ["tridoboost"]})", false},
      {"other country only", R"(, "countries": ["SE"])", R"({"optedIn": ["tridoboost"]})", false},
  };
  for (const SCase& c : cases) {
    m_h.hub.reset();
    ASSERT_TRUE(Begin(1500, c.rule, R"(, "tokendata": {"bonusoptout": false})")) << c.name;
    OptIns(c.optIns);
    EXPECT_EQ(c.available, m_item->IsAvailable(nullptr)) << c.name;
    EXPECT_EQ(c.available, m_item->IsActiveForGame(nullptr)) << c.name;
  }
}

TEST_F(TridoBoostProviderTest, AnUnknownWindowLeavesItInactiveAndWithoutItsTableThereIsNoProvider) {
  m_h.store.Login(R"({"promoeligibility": {"tridoboost": {"start": 1000}}})");
  m_hub = m_h.MakeHub();
  ASSERT_TRUE(m_hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kBoostEntry + "]")));
  EXPECT_FALSE(m_hub->Start());
  m_h.hub.reset();
  m_h.store.withEligibility = false;
  m_hub = m_h.MakeHub();
  EXPECT_FALSE(m_hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kBoostEntry + "]")));
}

// The theme's PNGs through the real cached-assets loader on the main
// window's first stage.
class TridoBoostAssetsTest : public testing::CCachedAssetsEngineTest {
 protected:
  // Made before SetUp sets the roots: the harness resets them.
  CPromotionsHubHarness h;
};

TEST_F(TridoBoostAssetsTest, TheThemesTexturesLoadOnceOnTheMainWindowAndAnnounceIt) {
  libvint::IWindow* main = Manager()->GetMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->CreateStage(), nullptr);
  h.now = 1500;
  h.store.Login(R"({"promoeligibility": {"tridoboost": {"start": 1000, "stop": 2000, "themeid": "neon"}}})");
  STndClientServicesContext context = h.Context();
  context.mainWindow = [main] { return main; };
  auto boost = std::make_shared<CPromotionProviderTridoBoost>(context);
  ASSERT_TRUE(boost->Init(ParseJson(kBoostEntry)));
  // The provider's side takes the window's messages, as the hub hands them on.
  const std::shared_ptr<libvint::IWindowMessageCallback> callback(boost, static_cast<IPromotionProvider*>(boost.get()));
  main->AddMessageCallback(callback);
  ASSERT_TRUE(boost->Start());
  // The window's message thread hands the loader's end to the provider.
  ASSERT_TRUE(
      PassUntil([&] { return !h.data.poster.PostedWithId(VRM_TNDPOKERLIB_TRIDO_BOOST_PROMO_UPDATED).empty(); }));
  EXPECT_TRUE(boost->AreAssetsLoaded());
  EXPECT_NE(Assets()->GetTexture("promotions/tridoboost/neon/badge"), nullptr);
  EXPECT_NE(Assets()->GetTexture("promotions/tridoboost/neon/frame"), nullptr);

  boost->Stop();
  ASSERT_TRUE(boost->Start());
  for (int i = 0; i < 10; ++i) Pass();
  EXPECT_EQ(1u, h.data.poster.PostedWithId(VRM_TNDPOKERLIB_TRIDO_BOOST_PROMO_UPDATED).size()) << "loaded once";
  main->RemoveMessageCallback(callback);
  boost->Shutdown();
}

}  // namespace
}  // namespace tndpokerlib
