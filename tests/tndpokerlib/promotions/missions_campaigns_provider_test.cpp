#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tests/tndpokerlib/services/cached_assets_engine_fixture.h"
#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/providers/promotion_provider_missions_campaigns_base.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

constexpr const char* kCampaignsEntry = R"({"id": "xmas", "icon": "xmas_icon", "statusMessages": [108711]})";
constexpr const char* kTexturedEntry = R"({"id": "xmas", "icon": "xmas_icon", "assets": {"textures": [
    {"id": "promotions/tridoboost/neon/badge", "file": "app:/assets/promotions/tridoboost/neon/badge.png"}]}})";

// A campaign provider over a real campaigns table, on the harness's clock.
class MissionsCampaignsProviderTest : public ::testing::Test {
 protected:
  MissionsCampaignsProviderTest() {
    m_h.store.tables[kMissionsCampaignsTableGuid] = static_cast<ITndPokerDBMissionsCampaignsTable*>(&m_campaigns);
  }
  ~MissionsCampaignsProviderTest() override {
    if (m_provider) m_provider->Shutdown();
  }

  bool Begin(const std::string& entry = kCampaignsEntry) {
    m_provider = std::make_shared<CPromotionProviderMissionsCampaignsBase>(m_h.Context());
    return m_provider->Init(ParseJson(entry));
  }
  void Campaign(const std::string& missions) {
    m_campaigns.ApplyCampaignUpdate(ParseJson(R"({"xmas": {"missions": )" + missions + "}}"));
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBMissionsCampaignsTable m_campaigns{&m_h.store, &m_h.data.poster};
  std::shared_ptr<CPromotionProviderMissionsCampaignsBase> m_provider;
};

TEST_F(MissionsCampaignsProviderTest, ProgressCountsDoneStepsOverAllStepsOfAllMissions) {
  ASSERT_TRUE(Begin());
  ASSERT_TRUE(m_provider->Start());
  EXPECT_EQ(-1, m_provider->GetProgress().done) << "unknown campaign";
  EXPECT_EQ(-1, m_provider->GetProgress().total);
  struct SCase {
    const char* name;
    const char* missions;
    int32_t done;
    int32_t total;
  };
  const SCase cases[] = {
      {"missions without steps", R"([{"missionid": 1}, {"missionid": 2, "steps": 5}])", 0, 0},
      {"one-element steps count toward the target only", R"([{"missionid": 1, "steps": [[7], [8]]}])", 0, 2},
      {"done flags as numbers and texts",
       R"([{"missionid": 1, "steps": [[1, 1], [2, 0], [3, "1"], [4, "false"], [5, "0"], [6, "yes"]]},
           {"missionid": 2, "steps": [[1, 2], 9, [3, null]]}])",
       4, 9},
      {"null and non-object missions add nothing", R"([null, 3, "x", {"missionid": 4, "steps": [[1, 1]]}])", 1, 1},
  };
  for (const SCase& c : cases) {
    Campaign(c.missions);
    const SPromotionProgress progress = m_provider->GetProgress();
    EXPECT_EQ(c.done, progress.done) << c.name;
    EXPECT_EQ(c.total, progress.total) << c.name;
  }
}

TEST_F(MissionsCampaignsProviderTest, TheItemFollowsTheCampaignInTheTable) {
  m_h.store.Login(R"({"promoeligibility": {"xmas": {"start": 1000, "stop": 2000, "tableTypes": [2]}}})");
  ASSERT_TRUE(Begin());
  EXPECT_EQ(1000, m_provider->GetPriority()) << "inactive";
  ASSERT_TRUE(m_provider->Start());
  EXPECT_FALSE(m_provider->IsAvailable(nullptr)) << "no campaign yet";
  EXPECT_EQ(10000, m_provider->GetPriority());
  EXPECT_EQ(0, m_provider->GetEndTime());

  Campaign(R"([{"missionid": 1, "steps": [[1, 0]]}])");
  EXPECT_TRUE(m_provider->IsAvailable(nullptr));
  EXPECT_EQ(13, m_provider->GetPriority());
  EXPECT_EQ(2000, m_provider->GetEndTime());
  EXPECT_TRUE(m_provider->IsMission());
  EXPECT_TRUE(m_provider->UsesOptIn());
  EXPECT_FALSE(m_provider->HasActivatedItems());

  std::vector<IPromotionProviderItem*> all;
  EXPECT_FALSE(m_provider->GetAllItems(all));
  EXPECT_TRUE(all.empty());
  void* found = nullptr;
  EXPECT_TRUE(m_provider->QueryInterface(kPromotionItemBaseInterfaceId, &found));
  EXPECT_FALSE(m_provider->QueryInterface(kDaysOfPromoItemInterfaceId, &found)) << "no kind id";

  m_provider->Stop();
  EXPECT_FALSE(m_provider->IsAvailable(nullptr));
  EXPECT_EQ(1000, m_provider->GetPriority());
}

TEST_F(MissionsCampaignsProviderTest, EveryStatusMessageNamingTheCampaignAnnouncesIt) {
  ASSERT_TRUE(Begin());
  EXPECT_EQ(-1, m_provider->OnMessage(nullptr, 108711, ParseJson(R"({"xmas": 1})")));
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty()) << "inactive";
  ASSERT_TRUE(m_provider->Start());
  m_provider->OnMessage(nullptr, 108711, ParseJson(R"({"other": 1})"));
  m_provider->OnMessage(nullptr, 108712, ParseJson(R"({"xmas": 1})"));
  m_provider->OnMessage(nullptr, 108711, ParseJson(R"(["xmas"])"));
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty());
  m_provider->OnMessage(nullptr, 108711, ParseJson(R"({"xmas": {}})"));
  m_provider->OnMessage(nullptr, 108711, ParseJson(R"({"xmas": null, "other": 2})"));
  EXPECT_EQ((std::vector<std::string>(2, R"({"active":true,"id":"xmas"})")),
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_TRUE(m_h.data.poster.PostedWithId(VRM_TNDPOKERLIB_DAYS_OF_PROMO_UPDATED).empty()) << "no textures configured";
}

TEST_F(MissionsCampaignsProviderTest, WithoutTheCampaignsTableThereIsNoProvider) {
  m_h.store.tables.clear();
  EXPECT_FALSE(Begin());
  m_provider.reset();
}

// The campaign's PNGs through the real cached-assets loader on the main
// window's first stage.
class MissionsCampaignsAssetsTest : public testing::CCachedAssetsEngineTest {
 protected:
  // Made before SetUp sets the roots: the harness resets them.
  CPromotionsHubHarness h;
  CTndPokerDBMissionsCampaignsTable campaigns{&h.store, &h.data.poster};
};

TEST_F(MissionsCampaignsAssetsTest, TheTexturesLoadOnceForTheProvidersLife) {
  libvint::IWindow* main = Manager()->GetMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->CreateStage(), nullptr);
  h.store.tables[kMissionsCampaignsTableGuid] = static_cast<ITndPokerDBMissionsCampaignsTable*>(&campaigns);
  campaigns.ApplyCampaignUpdate(ParseJson(R"({"xmas": {"missions": [{"missionid": 1}]}})"));
  STndClientServicesContext context = h.Context();
  context.mainWindow = [main] { return main; };
  auto provider = std::make_shared<CPromotionProviderMissionsCampaignsBase>(context);
  ASSERT_TRUE(provider->Init(ParseJson(kTexturedEntry)));
  const std::shared_ptr<libvint::IWindowMessageCallback> callback(provider,
                                                                  static_cast<IPromotionProvider*>(provider.get()));
  main->AddMessageCallback(callback);
  ASSERT_TRUE(provider->Start());
  ASSERT_TRUE(PassUntil([&] { return !h.data.poster.PostedWithId(VRM_TNDPOKERLIB_DAYS_OF_PROMO_UPDATED).empty(); }));
  EXPECT_TRUE(provider->AreAssetsLoaded());
  EXPECT_NE(Assets()->GetTexture("promotions/tridoboost/neon/badge"), nullptr);

  provider->Stop();
  ASSERT_TRUE(provider->Start());
  provider->LoadAssets();
  for (int i = 0; i < 10; ++i) Pass();
  EXPECT_EQ(1u, h.data.poster.PostedWithId(VRM_TNDPOKERLIB_DAYS_OF_PROMO_UPDATED).size()) << "loaded once";
  main->RemoveMessageCallback(callback);
  provider->Shutdown();
}

TEST_F(MissionsCampaignsAssetsTest, TheDaysOfPromoCalendarCompletesItsLoadToo) {
  libvint::IWindow* main = Manager()->GetMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->CreateStage(), nullptr);
  h.store.tables[kMissionsCampaignsTableGuid] = static_cast<ITndPokerDBMissionsCampaignsTable*>(&campaigns);
  campaigns.ApplyCampaignUpdate(ParseJson(R"({"xmas": {"missions": [{"missionid": 1}]}})"));
  STndClientServicesContext context = h.Context();
  context.mainWindow = [main] { return main; };
  auto provider = std::make_shared<CPromotionProviderDaysOfPromo>(context);
  ASSERT_TRUE(provider->Init(ParseJson(kTexturedEntry)));
  const std::shared_ptr<libvint::IWindowMessageCallback> callback(provider,
                                                                  static_cast<IPromotionProvider*>(provider.get()));
  main->AddMessageCallback(callback);
  ASSERT_TRUE(provider->Start());
  ASSERT_TRUE(PassUntil([&] { return !h.data.poster.PostedWithId(VRM_TNDPOKERLIB_DAYS_OF_PROMO_UPDATED).empty(); }));
  EXPECT_TRUE(provider->AreAssetsLoaded());
  main->RemoveMessageCallback(callback);
  provider->Shutdown();
}

}  // namespace
}  // namespace tndpokerlib
