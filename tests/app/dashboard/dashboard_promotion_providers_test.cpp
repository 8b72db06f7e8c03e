#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_bonus_time.h"
#include "app/dashboard/dashboard_widget_provider_missions.h"
#include "app/dashboard/dashboard_widget_provider_opt_in_banner.h"
#include "app/dashboard/dashboard_widget_provider_sports_predictor.h"
#include "tests/app/dashboard/dashboard_fixture.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "app/dashboard/dashboard_widget_provider_tridora21_promo.h"

namespace dashboardtest {
namespace {

// A promotion item (of the item interface TBase) whose answers the test sets.
template <class TBase>
class TItem : public TBase {
 public:
  TItem(std::string id, int32_t priority, int64_t endTime, bool canOptIn, std::string serverId = "")
      : id(std::move(id)), priority(priority), endTime(endTime), canOptIn(canOptIn), serverId(std::move(serverId)) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return available; }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return priority; }
  int64_t GetEndTime() override { return endTime; }
  bool GetId(TTndString<char>& out) override { return out = id, true; }
  bool GetServerId(TTndString<char>& out) override { return out = serverId, !serverId.empty(); }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool GetTitle(TTndString<char>&) override { return false; }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  tndpokerlib::SPromotionProgress GetProgress() override { return {}; }
  const CTndVariant& GetCustomDefData() override { return data; }
  bool IsActivated() override { return true; }
  void Deactivate() override {}
  bool IsOptInAllowed() override { return true; }
  bool CanOptIn(const TTndString<char>&, bool) override { return canOptIn; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return usesOptIn; }
  bool IsMission() override { return !serverId.empty(); }

  std::string id;
  int32_t priority;
  int64_t endTime;
  bool canOptIn;
  std::string serverId;
  bool available = true;
  bool usesOptIn = true;
  CTndVariant data;
};
using CItem = TItem<tndpokerlib::IPromotionProviderItem>;

// A token-wheel item with tokens per tier.
class CWheelItem : public TItem<tndpokerlib::IPromotionProviderItemTridora21> {
 public:
  using TItem::TItem;
  bool QueryInterface(const char* interfaceId, void** out) override {
    if (std::string(interfaceId) != tndpokerlib::kTridora21ItemInterfaceId) return false;
    *out = static_cast<tndpokerlib::IPromotionProviderItemTridora21*>(this);
    return true;
  }
  tndpokerlib::SPromotionProgress GetDailyAttempts() override { return {}; }
  int64_t GetEndingTime() override { return 0; }
  bool HasTier(int32_t tier) override {
    return tier >= 0 && tier < static_cast<int32_t>(tokens.size()) && tokens[tier] >= 0;
  }
  int32_t GetTokensAvailable(int32_t tier) override { return HasTier(tier) ? tokens[tier] : 0; }
  int32_t GetTierCount() override { return static_cast<int32_t>(tokens.size()); }
  std::vector<int32_t> GetRecentMultipliers() override { return {}; }
  int32_t GetCollectedMultiplier() override { return 0; }
  bool GetProgressUpdate(uint64_t, tndpokerlib::STridora21ProgressUpdate&) override { return false; }
  bool NotifyInstanceReady(const TTndString<char>&) override { return false; }
  bool ConsumeProgressUpdate(uint64_t) override { return false; }
  bool HasAttemptsLeft() override { return true; }
  bool IsGameIncluded(int32_t) override { return true; }

  // A negative count stands for a tier that does not exist.
  std::vector<int32_t> tokens;
};

// A promotion provider holding the test's items.
class CProvider : public tndpokerlib::IPromotionProvider {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool GetId(TTndString<char>& out) override { return out = "missions", true; }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool HasItems(const tndpokerlib::SPromotionTableFilter*) override { return !items.empty(); }
  bool GetItems(const tndpokerlib::SPromotionTableFilter*, bool,
                std::vector<tndpokerlib::IPromotionProviderItem*>& out) override {
    for (tndpokerlib::IPromotionProviderItem* item : items) {
      if (item->IsAvailable(nullptr)) out.push_back(item);
    }
    return !out.empty();
  }
  tndpokerlib::IPromotionProviderItem* FindItem(const TTndString<char>&) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool GetAllItems(std::vector<tndpokerlib::IPromotionProviderItem*>&) override { return false; }

  std::vector<tndpokerlib::IPromotionProviderItem*> items;
};

// The hub with one promotion provider, "missions", and opt-ins known.
class CHub : public CMarketHub {
 public:
  tndpokerlib::IPromotionProvider* GetProvider(const TTndString<char>& id, bool) override {
    return id == "missions" ? &provider : nullptr;
  }
  std::vector<tndpokerlib::IPromotionProviderItem*> CollectItems(const tndpokerlib::SPromotionTableFilter*,
                                                                 bool) override {
    return {provider.items.begin(), provider.items.end()};
  }
  bool AreOptInsKnown() override { return optInsKnown; }

  CProvider provider;
  bool optInsKnown = true;
};

class CPromotionProvidersTest : public CDashboardTest {
 protected:
  STndDashboardContext WithHub() {
    STndDashboardContext context = Context();
    context.findService = [this](const char*) -> tndpokerlib::ITndPokerLibService* { return &promotions; };
    return context;
  }

  void Missions(const std::string& missions) {
    store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     tndpokerlib::testing::ServerMessage(R"({"tags": ["getmissions", "ok"], "payLoad": {"missions": )" +
                                                         missions + "}}"));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*store, harness.poster, "missions" + std::to_string(++m_marker)));
  }

  CHub promotions;

 private:
  int m_marker = 0;
};

TEST_F(CPromotionProvidersTest, TheMissionWhosePhaseExpiresFirst) {
  CItem late("late", 5, 0, false, "1");
  CItem soon("soon", 5, 0, false, "2");
  CItem tied("tied", 1, 0, false, "3");
  CItem done("done", 0, 0, false, "4");
  CItem open("open", 0, 0, true, "5");
  promotions.provider.items = {&late, &soon, &tied, &done, &open};
  Missions(R"([{"missionid": 1, "phases": [{"phase": 1, "phaseid": 11, "done": 0, "doneSteps": 1, "totalSteps": 3,
                  "expires": )" +
           std::to_string(now + 3600) + R"(}]},
              {"missionid": 2, "phases": [{"phase": 1, "phaseid": 21, "done": 0, "expires": )" +
           std::to_string(now + 60) + R"(}]},
              {"missionid": 3, "phases": [{"phase": 1, "phaseid": 31, "done": 0, "expires": )" +
           std::to_string(now + 60) + R"(}]},
              {"missionid": 4, "phases": [{"phase": 1, "done": 1, "expires": 1}]},
              {"missionid": 5, "phases": [{"phase": 1, "phaseid": 51, "done": 0, "expires": 2}]}])");
  CTndPokerDashboardViewHelperService service(WithHub());
  ASSERT_TRUE(service.Init(Configuration(R"([{"widgetType": 11, "tileArea": 1, "promotionProviderId": "missions",
      "priority": 7, "optInPriority": 2}, {"widgetType": 11, "tileArea": 1, "promotionProviderId": "unknown"}])")));
  ASSERT_EQ(1u, service.GetProviders().size()) << "a promotion provider the hub does not hold drops the entry";
  ASSERT_TRUE(service.Start());
  auto* provider = dynamic_cast<CDashboardWidgetProviderMissions*>(service.GetProviders().at(1).get());
  SDashboardMissionEntry mission;
  ASSERT_TRUE(provider->GetMission(mission));
  EXPECT_EQ(3u, mission.missionId) << "equal expiries: the lower priority; all-done and opt-in-only ones wait";
  EXPECT_EQ(31, mission.phaseId);
  EXPECT_EQ(7, provider->GetPriority());
  promotions.provider.items = {&done, &open};
  provider->Refresh();
  ASSERT_TRUE(provider->GetMission(mission));
  EXPECT_EQ(5u, mission.missionId) << "only missions open to opt-in: the first of them";
  EXPECT_TRUE(provider->CanOptIn());
  EXPECT_EQ(2, provider->GetPriority()) << "competes with its opt-in priority";
  promotions.provider.items = {&done};
  provider->Refresh();
  EXPECT_FALSE(provider->GetMission(mission));
  EXPECT_EQ(nullptr, service.GetWidgetProviderForTileArea(1));
}

TEST_F(CPromotionProvidersTest, TheOptInBannerCountsAndKeepsTheMostImportant) {
  CItem a("a", 20, 500, true);
  CItem b("b", 10, 900, true);
  CItem c("c", 10, 300, true);
  CItem joined("joined", 0, 1, false);
  CItem virtualPromo("virtual", 0, 1, true);
  virtualPromo.usesOptIn = false;
  CItem negative("negative", 10, -5, true);
  promotions.provider.items = {&a, &b, &c, &joined, &virtualPromo, &negative};
  auto made = std::make_shared<CTndPokerDashboardViewHelperService>(WithHub());
  ASSERT_TRUE(made->Init(Configuration(R"([{"widgetType": 21, "tileArea": 1}])")));
  helper = made;
  window.RemoveMessageCallback(recorder);
  window.AddMessageCallback(helper);
  window.AddMessageCallback(recorder);
  window.StartMessageThread();
  ASSERT_TRUE(StartOnWindow(*made));
  auto* banner = dynamic_cast<CDashboardWidgetProviderOptInBanner*>(made->GetProviders().at(1).get());
  EXPECT_FALSE(banner->IsReady()) << "not before the first promotions message";
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_EQ((std::vector<std::string>{"111287", R"(209194 {"id":1})", R"(209193 {"id":1})", "209192"}), Drain());
  EXPECT_EQ(4, banner->GetOptInCount()) << "neither the joined nor the virtual promotion counts";
  TTndString<char> first;
  ASSERT_TRUE(banner->GetFirstItemId(first));
  EXPECT_EQ("c", std::string(first)) << "priority first, then the earlier end; a negative end sorts last";
  promotions.optInsKnown = false;
  banner->Refresh();
  EXPECT_EQ(0, banner->GetOptInCount());
  EXPECT_FALSE(banner->IsVisible());
}

TEST_F(CPromotionProvidersTest, PromotionItemWidgetsWaitForTheirItem) {
  CItem item("sp", 0, 1, true);
  promotions.provider.items = {&item};
  CTndPokerDashboardViewHelperService service(WithHub());
  ASSERT_TRUE(service.Init(Configuration(R"([
      {"widgetType": 23, "tileArea": 1, "promotionProviderId": "missions", "priority": 4, "optInPriority": 1},
      {"widgetType": 24, "tileArea": 2, "promotionProviderId": "missions"},
      {"widgetType": 23, "tileArea": 3, "promotionProviderId": ""},
      {"widgetType": 24, "tileArea": 3}])")));
  ASSERT_EQ(2u, service.GetProviders().size()) << "without a promotion provider id there is no provider";
  ASSERT_TRUE(service.Start());
  auto* bonusTime = dynamic_cast<CDashboardWidgetProviderBonusTime*>(service.GetProviders().at(1).get());
  auto* sports = dynamic_cast<CDashboardWidgetProviderSportsPredictor*>(service.GetProviders().at(2).get());
  EXPECT_FALSE(bonusTime->IsVisible()) << "invisible until its first update delivers an item";
  EXPECT_EQ(4, bonusTime->GetPriority());
  service.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED, CTndVariant());
  EXPECT_TRUE(bonusTime->IsVisible());
  EXPECT_FALSE(sports->IsVisible()) << "the sports predictor waits for its own update";
  EXPECT_EQ(1, bonusTime->GetPriority()) << "the item can be opted in to";
  EXPECT_EQ("", std::string(bonusTime->GetVariantKey())) << "an item without the bonus-time interface";
  void* found = nullptr;
  EXPECT_TRUE(bonusTime->QueryInterface("086328a7-d950-43bd-9736-97a5009453c0", &found));
  service.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED, CTndVariant());
  EXPECT_TRUE(sports->IsVisible());
  EXPECT_EQ("", std::string(sports->GetCampaignTheme()));
  item.available = false;
  EXPECT_FALSE(sports->IsVisible()) << "an item no longer available";
}

// Their readiness comes with their first item: each says so once, and the
// helper's all-ready message follows the last of them.
TEST_F(CPromotionProvidersTest, PromotionItemWidgetsSayOnceThatTheyAreReady) {
  CItem item("sp", 0, 1, true);
  promotions.provider.items = {&item};
  auto made = std::make_shared<CTndPokerDashboardViewHelperService>(WithHub());
  ASSERT_TRUE(made->Init(Configuration(R"([
      {"widgetType": 23, "tileArea": 1, "promotionProviderId": "missions"},
      {"widgetType": 24, "tileArea": 2, "promotionProviderId": "missions"}])")));
  helper = made;
  window.RemoveMessageCallback(recorder);
  window.AddMessageCallback(helper);
  window.AddMessageCallback(recorder);
  window.StartMessageThread();
  ASSERT_TRUE(StartOnWindow(*made));
  EXPECT_EQ(std::vector<std::string>{}, Drain()) << "both wait for their item";
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED, CTndVariant());
  EXPECT_EQ((std::vector<std::string>{"108749", R"(209193 {"id":1})", R"(209194 {"id":1})"}), Drain());
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED, CTndVariant());
  EXPECT_EQ((std::vector<std::string>{"108749", R"(209194 {"id":1})"}), Drain()) << "said once";
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED, CTndVariant());
  const std::vector<std::string> sports = Drain();
  EXPECT_EQ(1, std::count(sports.begin(), sports.end(), R"(209193 {"id":2})"));
  EXPECT_EQ(1, std::count(sports.begin(), sports.end(), "209192")) << "the last one ready";
}

TEST_F(CPromotionProvidersTest, TheTokenWheelWidgetShowsTheJoinedGamesTiers) {
  CWheelItem open("open", 0, 0, true);
  CWheelItem joined("joined", 0, 0, false);
  joined.tokens = {2, -1, 5};
  open.tokens = {1};
  joined.data = ParseJson(R"({"view": {"tierIcon": "wheel", "tierIconsColors": [16711680, "x", -1, "255"],
      "tierIconsTexturesNames": ["bronze", "silver", "gold"]}})");
  promotions.provider.items = {&open, &joined};
  CTndPokerDashboardViewHelperService service(WithHub());
  ASSERT_TRUE(service.Init(Configuration(R"([
      {"widgetType": 22, "tileArea": 1, "promotionProviderId": "missions", "maxRecords": 3, "priority": 6, "optInPriority": 1},
      {"widgetType": 22, "tileArea": 2, "promotionProviderId": "missions", "maxRecords": 2},
      {"widgetType": 10, "tileArea": 3, "promotionProviderId": "missions", "maxRecords": 3}])")));
  ASSERT_TRUE(service.Start());
  auto* wheel = dynamic_cast<CDashboardWidgetProviderTridora21Promo*>(service.GetProviders().at(1).get());
  std::vector<int32_t> tiers;
  ASSERT_TRUE(wheel->GetTierValues(tiers));
  EXPECT_EQ((std::vector<int32_t>{2, 0, 5}), tiers) << "the joined game; a missing tier stays 0";
  EXPECT_FALSE(wheel->CanOptIn());
  EXPECT_EQ(6, wheel->GetPriority());
  std::vector<uint32_t> colors;
  ASSERT_TRUE(wheel->GetTierIconsColors(colors));
  EXPECT_EQ((std::vector<uint32_t>{16711680u, 0u, 0u, 255u}), colors) << "malformed colours are none, without throwing";
  EXPECT_FALSE(service.GetProviders().at(2)->IsVisible()) << "more tiers than maxRecords";
  EXPECT_FALSE(service.GetProviders().at(3)->IsVisible()) << "the promo-games container holds no such game";
  joined.canOptIn = true;
  service.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  TTndString<char> id;
  ASSERT_TRUE(wheel->GetItemId(id));
  EXPECT_EQ("joined", std::string(id)) << "111287 does not refresh the token wheel";
  service.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS, CTndVariant());
  ASSERT_TRUE(wheel->GetItemId(id));
  EXPECT_EQ("open", std::string(id)) << "every game open to opt-in: the first";
  EXPECT_TRUE(wheel->CanOptIn());
  EXPECT_EQ(1, wheel->GetPriority());
  TTndString<char> icon;
  ASSERT_TRUE(wheel->GetTierIcon(icon)) << "an item without view data keeps the previous values";
  EXPECT_EQ("wheel", std::string(icon));
}

}  // namespace
}  // namespace dashboardtest
