#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/register_dashboard.h"
#include "foundation/record_members.h"
#include "tests/app/dashboard/dashboard_fixture.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/promotions/register_promotions_framework.h"
#include "tndpokerlib/services/client_services_context.h"

namespace dashboardtest {
namespace {

// A provider whose data comes later: ready when the window delivers 108707 to it.
class CLateProvider : public CDashboardWidgetProviderBase {
 public:
  using CDashboardWidgetProviderBase::CDashboardWidgetProviderBase;
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (IsActive() && id == tndpokerlib::VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED && !m_ready) {
      m_ready = true;
      NotifyReady();
    }
    return -1;
  }
  bool IsReady() override { return m_ready; }

 protected:
  void OnStop() override { m_ready = false; }

 private:
  bool m_ready = false;
};

// The widget-type table with one more row, 99, for a provider that is ready late.
class CHelperWithLateProviders : public CTndPokerDashboardViewHelperService {
 public:
  explicit CHelperWithLateProviders(STndDashboardContext context)
      : CTndPokerDashboardViewHelperService(context), m_context(std::move(context)) {}

 protected:
  std::unique_ptr<CDashboardWidgetProviderBase> CreateProvider(int32_t id, const CTndVariant* entry) override {
    if (TndRecord::Int32Member(*entry, "widgetType") != 99) {
      return CTndPokerDashboardViewHelperService::CreateProvider(id, entry);
    }
    auto provider = std::make_unique<CLateProvider>(m_context);
    return provider->Init(id, entry) ? std::move(provider) : nullptr;
  }

 private:
  STndDashboardContext m_context;
};

std::string Providers(CTndPokerDashboardViewHelperService& helper) {
  std::string text;
  for (const auto& [id, provider] : helper.GetProviders()) {
    text += std::to_string(id) + ":" + std::to_string(provider->GetWidgetType()) + "/" +
            std::to_string(provider->GetTileArea()) + " ";
  }
  return text;
}

TEST_F(CDashboardTest, EntriesThatMakeNoProviderConsumeNoId) {
  auto* made = MakeHelper(R"([
      {"widgetType": 13, "tileArea": 1},
      {"widgetType": 16, "tileArea": 1},
      {"widgetType": 5},
      {"tileArea": 2},
      {"widgetType": "12", "tileArea": 2},
      {"widgetType": 25, "tileArea": 1},
      {"widgetType": 0, "tileArea": 1},
      {"widgetType": "twelve", "tileArea": 1},
      {"widgetType": [1], "tileArea": 1},
      "not a record",
      {"widgetType": 1.9, "tileArea": "3"}])");
  EXPECT_EQ("1:13/1 2:12/2 3:1/3 ", Providers(*made));
}

TEST_F(CDashboardTest, InitNeedsTheSectionWithItsProviderListAndHappensOnce) {
  const char* const refused[] = {R"({})", R"({"dashboardViewService": []})", R"({"dashboardViewService": {}})"};
  for (const char* configuration : refused) {
    CTndPokerDashboardViewHelperService service(Context());
    EXPECT_FALSE(service.Init(ParseJson(configuration))) << configuration;
    EXPECT_FALSE(service.Start()) << configuration;
  }
  CTndPokerDashboardViewHelperService service(Context());
  EXPECT_TRUE(service.Init(ParseJson(R"({"dashboardViewService": {"widgetProviders": "none"}})")))
      << "a list that is no array is an empty one";
  EXPECT_TRUE(service.GetProviders().empty());
  EXPECT_FALSE(service.Init(Configuration(R"([{"widgetType": 1, "tileArea": 1}])")));
}

TEST_F(CDashboardTest, EachTileAreaGetsItsLowestPriorityThenItsLowestId) {
  auto* made = MakeHelper(R"([
      {"widgetType": 1, "tileArea": 1, "priority": 5},
      {"widgetType": 1, "tileArea": 1, "priority": 3},
      {"widgetType": 1, "tileArea": 2, "priority": 4},
      {"widgetType": 1, "tileArea": 2, "priority": 4},
      {"widgetType": 1, "tileArea": 3, "priority": -1},
      {"widgetType": 1, "tileArea": 3, "priority": 0},
      {"widgetType": 1, "tileArea": 4},
      {"widgetType": 1, "tileArea": 4, "priority": 2147483646},
      {"widgetType": 1, "tileArea": 5, "priority": -1},
      {"widgetType": 1, "tileArea": 6, "priority": 1, "monetaryOnly": true, "nonMonetaryOnly": true},
      {"widgetType": 1, "tileArea": 6, "priority": 2}])");
  const auto idOf = [&](int32_t area) {
    ITndPokerDashboardViewServiceWidgetProvider* provider = made->GetWidgetProviderForTileArea(area);
    return provider != nullptr ? provider->GetId() : 0;
  };
  EXPECT_EQ(0, idOf(1)) << "nothing before the start";
  ASSERT_TRUE(StartOnWindow(*made));
  const struct {
    int32_t area;
    int32_t id;
    const char* why;
  } cases[] = {
      {1, 2, "priority 3 beats 5"},
      {2, 3, "equal priorities: the one configured first"},
      {3, 6, "a negative priority ranks after 0"},
      {4, 8, "no priority is 2147483647"},
      {5, 9, "a negative priority alone still fills its area"},
      {6, 11, "both market flags mean non-monetary only, not started in a monetary market"},
      {7, 0, "an area nobody configured"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.id, idOf(c.area)) << c.why;
  StopOnWindow(*made);
  EXPECT_EQ(0, idOf(1)) << "stopped providers are not visible";
}

TEST_F(CDashboardTest, OneWidgetsUpdatedComesOnceTheLastLateProviderIsReady) {
  auto* made = MakeHelper<CHelperWithLateProviders>(R"([
      {"widgetType": 1, "tileArea": 1, "readyOnStart": true},
      {"widgetType": 99, "tileArea": 2},
      {"widgetType": 99, "tileArea": 3},
      {"widgetType": 12, "tileArea": 4}])");
  ASSERT_TRUE(StartOnWindow(*made));
  EXPECT_EQ((std::vector<std::string>{R"(209193 {"id":1})", R"(209193 {"id":4})"}), Drain())
      << "the providers ready at once post during Start, which waits for none of them";
  EXPECT_EQ(nullptr, made->GetWidgetProviderForTileArea(2));
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant());
  EXPECT_EQ((std::vector<std::string>{"108707", R"(209193 {"id":2})", R"(209193 {"id":3})", "209192"}), Drain());
  ASSERT_NE(nullptr, made->GetWidgetProviderForTileArea(2));
  poster.PostToMainWindow(GM_TNDPOKER_DASHBOARD_PROVIDER_READY, ParseJson(R"({"id": 2})"));
  EXPECT_EQ((std::vector<std::string>{R"(209193 {"id":2})"}), Drain()) << "a second ready posts nothing";
  StopOnWindow(*made);
  ASSERT_TRUE(StartOnWindow(*made));
  EXPECT_EQ((std::vector<std::string>{R"(209193 {"id":1})", R"(209193 {"id":4})"}), Drain())
      << "the late providers wait again after a new login";
}

TEST_F(CDashboardTest, ReadyIdsThatAreNoPendingIdChangeNothing) {
  auto* made = MakeHelper<CHelperWithLateProviders>(R"([{"widgetType": 99, "tileArea": 1}])");
  ASSERT_TRUE(StartOnWindow(*made));
  for (const char* payload : {R"({})", R"({"id": "1"})", R"({"id": 1.0})", R"({"id": 0})", R"({"id": -1})",
                              R"({"id": 4294967297})", R"({"id": 7})", R"([1])"}) {
    poster.PostToMainWindow(GM_TNDPOKER_DASHBOARD_PROVIDER_READY, ParseJson(payload));
  }
  for (const std::string& arrived : Drain()) EXPECT_NE("209192", arrived);
  poster.PostToMainWindow(GM_TNDPOKER_DASHBOARD_PROVIDER_READY, ParseJson(R"({"id": 1})"));
  EXPECT_EQ((std::vector<std::string>{R"(209193 {"id":1})", "209192"}), Drain());
}

TEST_F(CDashboardTest, WithNothingToWaitForWidgetsUpdatedComesFromStart) {
  auto* made =
      MakeHelper(R"([{"widgetType": 1, "tileArea": 1}, {"widgetType": 1, "tileArea": 2, "monetaryOnly": true}])");
  hub.monetary = false;
  ASSERT_TRUE(StartOnWindow(*made));
  EXPECT_FALSE(StartOnWindow(*made)) << "a started helper does not start again";
  EXPECT_EQ((std::vector<std::string>{"209192"}), Drain());
  EXPECT_EQ(nullptr, made->GetWidgetProviderForTileArea(2)) << "monetary only, in a non-monetary market";
}

TEST_F(CDashboardTest, TheMarketDecidesWhichProvidersStart) {
  const std::string providers = R"([
      {"widgetType": 1, "tileArea": 1, "monetaryOnly": true},
      {"widgetType": 1, "tileArea": 2, "nonMonetaryOnly": true},
      {"widgetType": 1, "tileArea": 3}])";
  const struct {
    bool withHub;
    bool monetary;
    const char* started;
  } cases[] = {{true, true, "13"}, {true, false, "23"}, {false, false, "13"}};
  for (const auto& c : cases) {
    withHub = c.withHub;
    hub.monetary = c.monetary;
    CTndPokerDashboardViewHelperService service(Context());
    ASSERT_TRUE(service.Init(Configuration(providers)));
    ASSERT_TRUE(service.Start());
    std::string started;
    for (int32_t area = 1; area <= 3; ++area) {
      if (service.GetWidgetProviderForTileArea(area) != nullptr) started += std::to_string(area);
    }
    EXPECT_EQ(c.started, started) << "hub " << c.withHub << " monetary " << c.monetary;
    service.Stop();
  }
}

TEST_F(CDashboardTest, StartConditionsCountLoginsInTheUserSettings) {
  const std::string conditions = R"([
      {"type": 2, "settingsKey": "other"},
      {"type": 1, "settingsKey": ""},
      {"type": 1, "settingsKey": "dashboardStartCounter", "minNumberToActivate": 3},
      {"type": 1, "settingsKey": "second"}])";
  auto* made = MakeHelper(R"([{"widgetType": 1, "tileArea": 1}])", conditions);
  const struct {
    bool targetLobbyPage;
    const char* posted;
    uint64_t counter;
    uint64_t second;
  } logins[] = {
      {false, "209192|", 1, 1},         {false, "209192|", 2, 2},          {false, "209195 1|209192|", 3, 2},
      {true, "209195 2|209192|", 4, 2}, {false, "209195 1|209192|", 5, 2},
  };
  for (const auto& login : logins) {
    launch = login.targetLobbyPage ? ParseJson(R"({"targetLobbyPage": "tickets"})") : CTndVariant();
    ASSERT_TRUE(StartOnWindow(*made));
    std::string posted;
    for (const std::string& arrived : Drain()) posted += arrived + "|";
    EXPECT_EQ(login.posted, posted) << "login " << login.counter;
    CTndVariant stored;
    ASSERT_TRUE(Settings()->GetValue("dashboardStartCounter", stored));
    EXPECT_EQ(CTndVariant::TYPE_UINT64, stored.GetType());
    EXPECT_EQ(login.counter, stored.ToUInt64());
    ASSERT_TRUE(Settings()->GetValue("second", stored));
    EXPECT_EQ(login.second, stored.ToUInt64()) << "the walk ends at the first met condition";
    EXPECT_FALSE(Settings()->GetValue("other", stored)) << "only type 1 counts";
    StopOnWindow(*made);
  }
}

TEST_F(CDashboardTest, AMetConditionEndsTheWalk) {
  MakeHelper(R"([])", R"([
      {"type": 1, "settingsKey": "first", "minNumberToActivate": 1, "targetLobbyPageURLParameterExistenceReturnType": 5},
      {"type": 1, "settingsKey": "second", "minNumberToActivate": 1}])");
  EXPECT_EQ(1, helper->EvaluateStartConditions()) << "without \"targetLobbyPage\" the code is 1";
  CTndVariant stored;
  EXPECT_FALSE(Settings()->GetValue("second", stored)) << "the second is neither counted nor evaluated";
  launch = ParseJson(R"({"targetLobbyPage": "x"})");
  EXPECT_EQ(5, helper->EvaluateStartConditions()) << "met again, with the configured code";
  launch = ParseJson(R"(["targetLobbyPage"])");
  EXPECT_EQ(1, helper->EvaluateStartConditions()) << "launch parameters that are no record";
}

TEST_F(CDashboardTest, TheConditionsReturnCodeAndTheCounterAtItsEnd) {
  Settings()->SetValue("big", CTndVariant().SetUInt64(UINT64_MAX));
  MakeHelper(R"([])", R"([
      {"type": 1, "settingsKey": "big", "minNumberToActivate": -1, "targetLobbyPageURLParameterExistenceReturnType": 7}])");
  launch = ParseJson(R"({"targetLobbyPage": "x"})");
  EXPECT_EQ(7, helper->EvaluateStartConditions()) << "-1 read unsigned is the largest count, which the counter holds";
  CTndVariant stored;
  ASSERT_TRUE(Settings()->GetValue("big", stored));
  EXPECT_EQ(UINT64_MAX, stored.ToUInt64()) << "held, not wrapped to 0";
}

TEST_F(CDashboardTest, ProvidersDoNotStartWhereTheyAreExcluded) {
  const std::string providers = R"([
      {"widgetType": 1, "tileArea": 1, "excludeJurisdictions": ["DK", "FR"]},
      {"widgetType": 1, "tileArea": 2, "excludeJurisdictions": [""]},
      {"widgetType": 1, "tileArea": 3, "excludeJurisdictions": ["F"]},
      {"widgetType": 1, "tileArea": 4, "availabilityFilter": "reject"},
      {"widgetType": 1, "tileArea": 5, "availabilityFilter": [{"any": 1}]}])";
  const struct {
    const char* jurisdiction;
    const char* started;
  } cases[] = {{"fr", "235"}, {"", "135"}, {"es", "1235"}};
  for (const auto& c : cases) {
    Login(c.jurisdiction);
    CTndPokerDashboardViewHelperService service(Context());
    ASSERT_TRUE(service.Init(Configuration(providers)));
    ASSERT_TRUE(service.Start());
    std::string started;
    for (int32_t area = 1; area <= 5; ++area) {
      if (service.GetWidgetProviderForTileArea(area) != nullptr) started += std::to_string(area);
    }
    EXPECT_EQ(c.started, started) << "jurisdiction \"" << c.jurisdiction << "\"";
  }
}

TEST_F(CDashboardTest, MessagesGoToTheProvidersInIdOrderUntilOneEndsThem) {
  auto* made = MakeHelper<CHelperWithLateProviders>(R"([{"widgetType": 99, "tileArea": 1}])");
  EXPECT_EQ(-1, made->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, CTndVariant()));
  CTndPokerDashboardViewHelperService idle(Context());
  EXPECT_EQ(-1, idle.OnMessage(nullptr, GM_TNDPOKER_DASHBOARD_PROVIDER_READY, ParseJson(R"({"id": 1})")));
}

TEST_F(CDashboardTest, TheRegistrationMakesTheHelperAfterTheHubOnTheLanguageStep) {
  tndpokerlib::CTndPokerServiceFactories factories;
  tndpokerlib::STndClientServicesContext clientServices;
  tndpokerlib::RegisterPromotionsFramework(clientServices, factories);
  RegisterDashboard(factories, Context());
  const auto entries = factories.ForTrigger(tndpokerlib::ETndServiceTrigger::StartupLanguageFiles);
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(tndpokerlib::kPromotionsHelperServiceGuid, entries.front().guid);
  EXPECT_EQ(kDashboardViewHelperServiceGuid, entries.back().guid);
  EXPECT_NE(nullptr, dynamic_cast<CTndPokerDashboardViewHelperService*>(entries.back().create().get()));
}

}  // namespace
}  // namespace dashboardtest
