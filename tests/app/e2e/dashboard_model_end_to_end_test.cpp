#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_view_helper_service.h"
#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/dashboard_widget_provider_bonus_time.h"
#include "libvint/core/window.h"
#include "tests/app/e2e/dashboard_provider_states.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

CTndPokerDashboardViewHelperService* Helper() {
  tndpokerlib::ITndPokerLibService* found = nullptr;
  tndpokerlib::TndQueryPokerService(kDashboardViewHelperServiceGuid, &found);
  return dynamic_cast<CTndPokerDashboardViewHelperService*>(found);
}

// The login counter as the running client's user settings hold it.
CTndVariant StartCounter() {
  auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kUserSettingsTableGuid);
  CTndVariant value;
  if (settings != nullptr) settings->GetValue("dashboardStartCounter", value);
  return value;
}

// The codes of 209195 that reach the main window.
class CStartConditionCodes : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id == GM_TNDPOKER_DASHBOARD_START_CONDITION_MET) {
      const std::lock_guard lock(m_mutex);
      m_codes += std::to_string(data.ToInt32()) + " ";
    }
    return -1;
  }
  std::string Codes() {
    const std::lock_guard lock(m_mutex);
    return m_codes;
  }

 private:
  std::mutex m_mutex;
  std::string m_codes;
};

// The dashboard's readiness messages at the main window: each 209193's
// provider id and how many 209192 came.
class CReadinessMessages : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    const std::lock_guard lock(m_mutex);
    if (id == GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED) ++m_allReady;
    if (id == GM_TNDPOKER_DASHBOARD_PROVIDER_READY) m_ready.push_back(jsontest::Member(data, "id").ToInt32());
    return -1;
  }
  int32_t AllReady() {
    const std::lock_guard lock(m_mutex);
    return m_allReady;
  }
  std::vector<int32_t> Ready() {
    const std::lock_guard lock(m_mutex);
    return m_ready;
  }

 private:
  std::mutex m_mutex;
  int32_t m_allReady = 0;
  std::vector<int32_t> m_ready;
};

void PushGoldBonusTime(CLobbyClientRun& run) {
  EXPECT_TRUE(run.Double().SendToClient("promogame@poker.localhost", R"({"tags": ["bonustime"], "payLoad": {
      "start": 1, "end": 4102444800, "theme": "Gold", "eligibleGames": {"tridoras": [7001]},
      "playedGames": 1, "totalGames": 3}})"));
}

// The real client logged in to the double over prosody with its promotions:
// the container made the dashboard's helper from the served section and
// started it at login, which counted the login; the widgets ready at once
// fill their tile areas, and the bonus-time widget follows the promotion
// the double pushes.
TEST(DashboardModelEndToEndTest, TheRunningClientBuildsAndStartsTheDashboardsModel) {
  CLobbyClientRun run({"--promotions"});
  ASSERT_TRUE(run.IsReady());
  // The sports predictor's widget shares tile area 13 with the bonus time's:
  // its campaign comes into view only later, so the bonus time holds the area.
  ASSERT_NE(run.Double().Control("POST", "promotions", R"({"sportsPredictorVisibleIn": 3600})").find("true"),
            std::string::npos);
  enum { kStarted, kPushed, kDone } step = kStarted;
  std::string providers;
  std::map<int32_t, std::string> states;
  uint64_t counter = 0;
  int32_t pushes = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    CTndPokerDashboardViewHelperService* helper = Helper();
    if (helper == nullptr) return false;
    switch (step) {
      case kStarted: {
        ITndPokerDashboardViewServiceWidgetProvider* banner = helper->GetWidgetProviderForTileArea(1);
        if (banner == nullptr || StartCounter().ToUInt64() == 0) return false;
        // The loyalty widgets are ready once the double's loyalty level has come after the login.
        for (const auto& [id, provider] : helper->GetProviders()) {
          const int32_t type = provider->GetWidgetType();
          if ((type == 14 || type == 15) && !provider->IsReady()) return false;
        }
        for (const auto& [id, provider] : helper->GetProviders()) {
          providers += std::to_string(provider->GetWidgetType()) + " ";
          states[provider->GetWidgetType()] = std::string(provider->IsReady() ? "r" : "-") +
                                              (provider->IsVisible() ? "v" : "-") +
                                              std::to_string(provider->GetPriority());
        }
        counter = StartCounter().ToUInt64();
        PushGoldBonusTime(run);
        step = kPushed;
        return false;
      }
      case kPushed: {
        ITndPokerDashboardViewServiceWidgetProvider* bonusTime = helper->GetWidgetProviderForTileArea(13);
        if (bonusTime == nullptr) return false;
        void* found = nullptr;
        EXPECT_TRUE(bonusTime->QueryInterface(kDashboardWidgetProviderBonusTimeInterfaceId, &found));
        // The double pushes a bonus time of its own after the opt-ins: the test's push is sent again
        // until it is the last one the widget saw.
        if (found != nullptr &&
            std::string(static_cast<IDashboardWidgetProviderBonusTime*>(found)->GetVariantKey()) != "gold") {
          if (++pushes % 30 == 0) PushGoldBonusTime(run);
          return false;
        }
        step = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(0, exitCode);
  EXPECT_EQ(kDone, step) << run.Log();
  EXPECT_EQ("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 17 19 20 21 22 23 24 ", providers)
      << "every widget of the served section";
  EXPECT_EQ(1u, counter) << "one login counted";
  // The widgets whose state the login alone settles (the others wait for
  // data the double sends later): ready, visible, priority.
  const struct {
    int32_t type;
    const char* state;
    const char* why;
  } settled[] = {
      {1, "rv20", "ready on start"},
      {5, "rv30", "no watched key stored"},
      {6, "rv31", "no watched key stored"},
      {8, "rv40", "ready on start"},
      {12, "rv2147483647", "no priority configured"},
      {13, "rv50", "ready on start"},
      {14, "rv8", "ready with the double's loyalty level"},
      {15, "rv7", "ready with the double's loyalty level"},
      {17, "rv9", "nothing played yet"},
      {19, "--4", "no played-games list"},
      {20, "--5", "no played-games list"},
  };
  for (const auto& row : settled) EXPECT_EQ(row.state, states[row.type]) << "type " << row.type << ": " << row.why;
}

// Four logins on one home: the start counter grows in the user settings,
// which keep it as an unsigned 64-bit value and hand it to the settings
// server; from the third login on the start condition is met, with code 2
// when the launch names a lobby page.
TEST(DashboardModelEndToEndTest, TheStartConditionIsMetFromTheThirdLogin) {
  CLobbyClientRun run({"--promotions"});
  ASSERT_TRUE(run.IsReady());
  const struct {
    const char* commandLine;
    const char* codes;
  } logins[] = {
      {"ticket=T1", ""},
      {"ticket=T1", ""},
      {"ticket=T1", "1 "},
      {"ticket=T1&targetLobbyPage=tickets", "2 "},
  };
  uint64_t expected = 0;
  std::string stored;
  for (const auto& login : logins) {
    ++expected;
    auto codes = std::make_shared<CStartConditionCodes>();
    bool listening = false;
    CTndVariant counter;
    const int32_t exitCode = run.Run(login.commandLine, [&](CTalmirLobby* lobby) {
      if (!listening && CLobbyClientRun::MainWindow() != nullptr) {
        CLobbyClientRun::MainWindow()->AddMessageCallback(codes);
        listening = true;
      }
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed() || Helper() == nullptr) return false;
      counter = StartCounter();
      // The banner is ready at once; once it fills its area the start has run.
      if (counter.ToUInt64() != expected || Helper()->GetWidgetProviderForTileArea(1) == nullptr) return false;
      if (expected < 4) return true;
      // The user settings reach the settings server a few seconds after the last change.
      stored = run.Double().Received("kind=http&path=/poker/setsettings", 1, 0);
      return stored.find("dashboardStartCounter") != std::string::npos;
    });
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(CTndVariant::TYPE_UINT64, counter.GetType()) << login.commandLine;
    EXPECT_EQ(expected, counter.ToUInt64()) << login.commandLine;
    EXPECT_EQ(login.codes, codes->Codes()) << "login " << expected;
  }
  const CTndVariant requests = jsontest::ParseJson(stored);
  ASSERT_GT(requests.Count(), 0u);
  const CTndVariant body =
      jsontest::ParseJson(jsontest::Member(*requests.GetVector().back(), "body").ToString().c_str());
  EXPECT_EQ(4u, jsontest::Member(jsontest::Member(body, "settings"), "dashboardStartCounter").ToUInt64())
      << "the settings server has the counter";
}

// The double's dashboard data set over prosody: every provider's state and
// what it hands its widget after the login, then again after the double
// pushes its changes (a ticket that expires later, a mission phase done, a
// loyalty level up, an opt-in accepted) and the tournament list has come.
// Every provider whose data comes late says so with 209193, and 209192
// comes once, after the last of them.
TEST(DashboardModelEndToEndTest, EveryProvidersDataFollowsTheServersChanges) {
  CLobbyClientRun run({"--promotions", "--dashboard-data"});
  ASSERT_TRUE(run.IsReady());
  auto readiness = std::make_shared<CReadinessMessages>();
  bool listening = false;
  enum { kLogin, kPushed, kDone } step = kLogin;
  std::map<int32_t, std::string> atLogin;
  std::map<int32_t, std::string> afterPushes;
  std::map<int32_t, std::string> last;
  std::map<int32_t, int32_t> typeOf;
  std::set<int32_t> pending;
  const auto settled = [](const std::map<int32_t, std::string>& states, int32_t type, const std::string& part) {
    const auto found = states.find(type);
    return found != states.end() && found->second.find(part) != std::string::npos;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!listening && CLobbyClientRun::MainWindow() != nullptr) {
      CLobbyClientRun::MainWindow()->AddMessageCallback(readiness);
      listening = true;
    }
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    CTndPokerDashboardViewHelperService* helper = Helper();
    if (helper == nullptr) return false;
    const std::map<int32_t, std::string> states = DashboardProviderStates(*helper);
    last = states;
    pending = helper->GetPendingIds();
    switch (step) {
      case kLogin:
        // The data set's tickets, bonus, mission, loyalty level and opt-ins have
        // come; the tickets' tile shows a pass after its data.
        if (!settled(states, 3, "rv5 ticket 9301") || !settled(states, 4, "ticket 7301") ||
            !settled(states, 7, "bonus 4401") || !settled(states, 11, "mission 12") ||
            !settled(states, 15, "level 2") || !settled(states, 21, "rv"))
          return false;
        atLogin = states;
        for (const auto& [id, provider] : helper->GetProviders()) typeOf[id] = provider->GetWidgetType();
        for (const char* push : {R"({"push": "ticketLater"})", R"({"push": "phaseDone"})", R"({"push": "levelUp"})",
                                 R"({"push": "optIn", "category": "besthand"})"})
          EXPECT_NE(run.Double().Control("POST", "dashboard", push).find("ok"), std::string::npos) << push;
        step = kPushed;
        return false;
      case kPushed:
        // The tournament list comes from the cache a little later: the last provider to be ready.
        if (settled(states, 3, "ticket 9301") || !settled(states, 11, "phase 43") || !settled(states, 15, "level 3") ||
            settled(states, 21, atLogin[21]) || !settled(states, 2, "rv") || readiness->AllReady() == 0)
          return false;
        afterPushes = states;
        step = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(0, exitCode);
  std::string seen;
  for (const auto& [type, state] : last) seen += std::to_string(type) + ": " + state + "\n";
  for (const int32_t id : pending) seen += "pending " + std::to_string(id) + "\n";
  ASSERT_EQ(kDone, step) << seen << run.Log();
  const struct {
    int32_t type;
    const char* atLogin;
    const char* afterPushes;
  } rows[] = {
      {2, nullptr, "rv2147483647 3 tournaments"},
      {3, "rv5 ticket 9301 flops 4/20", "--5"},
      {4, "rv6 ticket 7301", "rv6 ticket 7301"},
      {7, "rv2147483647 bonus 4401 step 1 of 3", "rv2147483647 bonus 4401 step 1 of 3"},
      {9, "rv5 lbCashWeek:3", "rv5 lbCashWeek:3"},
      {10, "rv2147483647 pokerflips tiers 3", "rv2147483647 pokerflips tiers 3"},
      {11, "rv9 mission 12 phase 42 0/4", "rv9 mission 12 phase 43 0/2"},
      {14, "rv8 level 2 next 3 points 1050", "rv8 level 3 next 4 points 1800"},
      {15, "rv7 level 2 next 3 points 1050", "rv7 level 3 next 4 points 1800"},
      {21, "rv2147483647 2 opt-ins", "rv2147483647 1 opt-ins"},
      {23, "rv2147483647 theme winter", "rv2147483647 theme winter"},
      {24, "rv2 campaign worldcup", "rv2 campaign worldcup"},
  };
  for (const auto& row : rows) {
    if (row.atLogin != nullptr) {
      EXPECT_EQ(row.atLogin, atLogin[row.type]) << "type " << row.type << " at login";
    }
    EXPECT_EQ(row.afterPushes, afterPushes[row.type]) << "type " << row.type << " after the pushes";
  }
  for (const auto& [type, state] : atLogin) std::cout << type << " " << state << " => " << afterPushes[type] << "\n";
  EXPECT_EQ(1, readiness->AllReady()) << "209192 once every late provider has said it is ready";
  const std::vector<int32_t> ready = readiness->Ready();
  std::set<int32_t> lateTypes;
  for (const int32_t id : ready) lateTypes.insert(typeOf[id]);
  // The widgets whose data comes after the login.
  for (const int32_t type : {3, 4, 7, 9, 11, 14, 15}) EXPECT_EQ(lateTypes.count(type), 1u) << "209193 of type " << type;
}

}  // namespace
