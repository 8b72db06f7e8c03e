#include <gtest/gtest.h>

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

namespace dashboardtest {
namespace {

// A promotion item whose answers the test sets.
class CItem : public tndpokerlib::IPromotionProviderItem {
 public:
  CItem(std::string id, int32_t priority, int64_t endTime, bool canOptIn, std::string serverId = "")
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
    for (CItem* item : items) {
      if (item->available) out.push_back(item);
    }
    return !out.empty();
  }
  tndpokerlib::IPromotionProviderItem* FindItem(const TTndString<char>&) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool GetAllItems(std::vector<tndpokerlib::IPromotionProviderItem*>&) override { return false; }

  std::vector<CItem*> items;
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
  ASSERT_TRUE(made->Start());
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

}  // namespace
}  // namespace dashboardtest
