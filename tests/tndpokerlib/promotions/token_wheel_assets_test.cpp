#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "libvint/core/window.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tests/tndpokerlib/services/cached_assets_engine_fixture.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_item_tridora21.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

constexpr const char* kTokenWheelProviders = R"([{"id": "promogames", "icon": "pg", "items": [{"id": "tridora21",
    "customDefData": {"providerItem": {"assets": {"textures": [
        {"id": "promotions/tridora21/wheel", "file": "app:/assets/promotions/tridora21/wheel.png"},
        {"id": "promotions/tridora21/token", "file": "app:/assets/promotions/tridora21/token.png"}]}}}}]}])";

// The token wheel's pictures through the real cached-assets loader on the
// main window's first stage, the hub taking the window's messages as the
// client's does; its game comes from a real promo-games container.
class TokenWheelAssetsTest : public testing::CCachedAssetsEngineTest {
 protected:
  void SetUp() override {
    testing::CCachedAssetsEngineTest::SetUp();
    if (HasFatalFailure()) return;
    m_main = Manager()->GetMainWindow();
    ASSERT_NE(m_main, nullptr);
    ASSERT_NE(m_main->CreateStage(), nullptr);
    m_h.now = TndGetServerTime();
    m_h.mainWindow = [this] { return m_main; };
    m_h.store.tables[kPromoGamesContainerTableGuid] = static_cast<ITndPokerDBPromoGamesContainerTable*>(&m_container);
    m_h.store.tables[kUserSettingsTableGuid] = static_cast<ITndCommonDBUserSettingsTable*>(&m_settings);
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(CPromotionsHubHarness::Configuration(kTokenWheelProviders)) && m_hub->Start());
    m_callback = m_h.hub;
    m_main->AddMessageCallback(m_callback);
  }
  void TearDown() override {
    if (m_callback) m_main->RemoveMessageCallback(m_callback);
    if (m_hub) m_hub->Shutdown();
    testing::CCachedAssetsEngineTest::TearDown();
  }
  void Push(const char* tag, const std::string& payLoad) {
    const size_t since = m_h.data.poster.Posted().size();
    m_container.ApplyServerMessage(ParseJson(payLoad), tag);
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (size_t i = since; i < posted.size(); ++i)
      if (posted[i].id == VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED)
        m_hub->OnMessage(nullptr, posted[i].id, posted[i].data);
  }
  std::string At(int64_t delta) const { return std::to_string(m_h.now.load() + delta); }
  CPromotionProviderItemTridora21* Wheel() {
    void* found = nullptr;
    if (!m_hub->QueryItemInterface(kTridora21ItemInterfaceId, false, &found)) return nullptr;
    return dynamic_cast<CPromotionProviderItemTridora21*>(static_cast<IPromotionProviderItemTridora21*>(found));
  }
  size_t WheelStateChanges() {
    size_t named = 0;
    for (const testing::SPosted& post : m_h.data.poster.PostedWithId(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED))
      named += TndRecord::TextMember(post.data, "id") == "tridora21" ? 1 : 0;
    return named;
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBPromoGamesContainerTable m_container{&m_h.store, &m_h.data.poster};
  CTndCommonDBUserSettingsTable m_settings{nullptr, m_h.data.Context()};
  libvint::IWindow* m_main = nullptr;
  CPromotionsHelperService* m_hub = nullptr;
  std::shared_ptr<libvint::IWindowMessageCallback> m_callback;
};

TEST_F(TokenWheelAssetsTest, TheWheelsPicturesLoadOnceOnTheMainWindowAndAnnounceTheItem) {
  ASSERT_EQ(Wheel(), nullptr) << "no game yet";
  const size_t before = WheelStateChanges();
  Push("promoInfo", R"({"tridora21": {"tiers": [{"tridoras": [7]}], "visibleStartingTime": )" + At(-100) +
                        R"(, "visibleEndingTime": )" + At(5000) + R"(, "startingTime": )" + At(-100) +
                        R"(, "endingTime": )" + At(4000) + "}}");
  Push("promogameupdate", R"({"tridora21": {"tokensAvailable": [1]}})");
  Push("campaignUpdate", R"({"tridora21": {"progressStates": [{"tridoras": [0, 3]}]}})");
  CPromotionProviderItemTridora21* wheel = Wheel();
  ASSERT_NE(wheel, nullptr);
  // The window's message thread hands the loader's end to the item.
  ASSERT_TRUE(PassUntil([&] { return wheel->AreAssetsLoaded(); }));
  EXPECT_NE(Assets()->GetTexture("promotions/tridora21/wheel"), nullptr);
  EXPECT_NE(Assets()->GetTexture("promotions/tridora21/token"), nullptr);
  // The item's own state, named by its id (its provider's, "promogames", may come first).
  ASSERT_TRUE(PassUntil([&] { return WheelStateChanges() > before; })) << "the item's state, named by its id";
  const size_t after = WheelStateChanges();
  wheel->LoadAssets();
  for (int i = 0; i < 10; ++i) Pass();
  EXPECT_EQ(WheelStateChanges(), after) << "loaded once";
}

}  // namespace
}  // namespace tndpokerlib
