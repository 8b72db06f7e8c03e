#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tests/tndpokerlib/services/cached_assets_engine_fixture.h"
#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/iprize_drop_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_prize_drop_promo.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

constexpr const char* kPrizeDropEntry = R"({"id": "prizedrop", "icon": "pd", "statusMessages": [108712],
    "customDefData": {"tableDefaultAnimationAssets": {"memoryFiles": [], "textures": [
      {"id": "promotions/tridoboost/neon/badge", "file": "app:/assets/promotions/tridoboost/neon/badge.png"}]}}})";
constexpr const char* kRunning =
    R"({"tokendata": {"bonusoptout": false}, "promoeligibility": {"prizedrop": {"start": 1, "stop": 4102444800}}})";
constexpr const char* kOver =
    R"({"tokendata": {"bonusoptout": false}, "promoeligibility": {"prizedrop": {"start": 1, "stop": 2}}})";

// The prize drop through the hub, over a real prize-drop table fed by "pdbutton".
class PrizeDropProviderTest : public ::testing::Test {
 protected:
  bool Begin(const std::string& login = kRunning) {
    m_h.store.tables[kPrizeDropPromoTableGuid] = static_cast<ITndPokerDBPrizeDropPromoTable*>(&m_table);
    m_h.store.Login(login);
    m_table.SetKind("prizedrop");
    m_table.ApplyButtonUpdate(ParseJson(R"({"date": "2099-01-01", "tiers": {"0": {"awards": [1, 4]}}})"));
    m_hub = m_h.MakeHub();
    if (!m_hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kPrizeDropEntry + "]"))) return false;
    m_hub->Start();
    void* found = nullptr;
    if (!m_hub->QueryItemInterface(kPrizeDropItemInterfaceId, false, &found)) return false;
    m_item = static_cast<IPrizeDropPromotionProviderItem*>(found);
    return true;
  }
  void Status() { m_hub->OnMessage(nullptr, 108712, CTndVariant()); }
  void OptIns(const std::string& payLoad) {
    m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     testing::ServerMessage(R"({"tags": ["getoptins", "ok"], "payLoad": )" + payLoad + "}"));
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBPrizeDropPromoTable m_table{&m_h.store, &m_h.data.poster};
  CPromotionsHelperService* m_hub = nullptr;
  IPrizeDropPromotionProviderItem* m_item = nullptr;
};

TEST_F(PrizeDropProviderTest, EveryStatusMessageAnnouncesTheRunningState) {
  ASSERT_TRUE(Begin());
  EXPECT_TRUE(m_item->IsAvailable(nullptr));
  EXPECT_EQ(1, m_item->GetProgress().done);
  EXPECT_EQ(4, m_item->GetProgress().total);
  m_h.Mark();
  Status();
  Status();
  EXPECT_EQ((std::vector<std::string>(2, R"({"active":true,"id":"prizedrop"})")),
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_TRUE(m_h.data.poster.PostedWithId(VRM_TNDPOKERLIB_PRIZE_DROP_PROMO_UPDATED).empty()) << "no cash table open";
}

TEST_F(PrizeDropProviderTest, APlayerOptedOutOfBonusesGetsNoAnimation) {
  ASSERT_TRUE(Begin());
  OptIns(R"({"optedIn": ["prizedrop"], "bonusoptout": true})");
  EXPECT_FALSE(m_item->IsOptInAllowed());
  EXPECT_FALSE(m_item->LoadAnimationAssets("table"));
}

TEST_F(PrizeDropProviderTest, WithoutItsTableThereIsNoProviderAndAnOverPromotionIsNotAvailable) {
  ASSERT_TRUE(Begin(kOver));
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
  EXPECT_FALSE(m_item->LoadAnimationAssets("table"));
  m_h.hub.reset();
  m_h.store.tables.erase(kPrizeDropPromoTableGuid);
  m_hub = m_h.MakeHub();
  EXPECT_FALSE(m_hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kPrizeDropEntry + "]")))
      << "its only provider discarded";
}

// The animation through the real cached-assets loader on the main window.
class PrizeDropAssetsTest : public testing::CCachedAssetsEngineTest {
 protected:
  CPromotionsHubHarness h;
  CTndPokerDBPrizeDropPromoTable table{&h.store, &h.data.poster};
};

TEST_F(PrizeDropAssetsTest, TheAnimationLoadsOnAskingIsDroppedAtTheEndAndLoadsAgainNextRun) {
  libvint::IWindow* main = Manager()->GetMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->CreateStage(), nullptr);
  h.store.tables[kPrizeDropPromoTableGuid] = static_cast<ITndPokerDBPrizeDropPromoTable*>(&table);
  h.store.Login(kRunning);
  table.SetKind("prizedrop");
  table.ApplyButtonUpdate(ParseJson(R"({"date": "2099-01-01", "tiers": {"0": {"awards": [0, 2]}}})"));
  STndClientServicesContext context = h.Context();
  context.mainWindow = [main] { return main; };
  auto drop = std::make_shared<CPromotionProviderPrizeDropPromo>(context);
  ASSERT_TRUE(drop->Init(ParseJson(kPrizeDropEntry)));
  const std::shared_ptr<libvint::IWindowMessageCallback> callback(drop, static_cast<IPromotionProvider*>(drop.get()));
  main->AddMessageCallback(callback);
  ASSERT_TRUE(drop->Start());
  ASSERT_TRUE(drop->LoadAnimationAssets("table"));
  EXPECT_FALSE(drop->LoadAnimationAssets("table")) << "already loading";
  // The flag rises just before the announcement, on the window's thread: wait for the latter.
  ASSERT_TRUE(
      PassUntil([&] { return h.data.poster.PostedWithId(VRM_TNDPOKERLIB_PRIZE_DROP_PROMO_UPDATED).size() == 1; }));
  EXPECT_TRUE(drop->IsAnimationLoaded());

  drop->Stop();
  EXPECT_FALSE(drop->IsAnimationLoaded()) << "dropped with the run";
  ASSERT_TRUE(drop->Start());
  ASSERT_TRUE(drop->LoadAnimationAssets("table")) << "a later run loads it again";
  ASSERT_TRUE(
      PassUntil([&] { return h.data.poster.PostedWithId(VRM_TNDPOKERLIB_PRIZE_DROP_PROMO_UPDATED).size() == 2; }));
  main->RemoveMessageCallback(callback);
  drop->Shutdown();
}

}  // namespace
}  // namespace tndpokerlib
