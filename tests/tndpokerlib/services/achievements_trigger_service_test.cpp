#include "tndpokerlib/services/achievements_trigger_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/game_modules_manager.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/services/client_services_fixture.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::WaitUntil;

// A marker no part of the client posts: the windows' threads delivered everything before it.
constexpr uint32_t kMarker = 109999;

// Counts the markers a window's message thread delivered.
class CMarkerCounter : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id == kMarker) ++count;
    return -1;
  }
  std::atomic<int> count{0};
};

// The missions table as the step check reads it: one pending step type.
class CPendingStepMissions : public ITndPokerDBMissionsTable {
 public:
  TndMissionRecordPtr GetMission(uint32_t) override { return nullptr; }
  std::vector<uint32_t> GetMissionIds(bool) override { return {}; }
  int32_t GetCurrentPhase(uint32_t) override { return -1; }
  bool HasPendingStep(int32_t stepType) override { return stepType > 0 && stepType == pending.load(); }
  TndMissionRecordPtr FindMission(int32_t, const std::optional<TTndString<char>>&) override { return nullptr; }
  std::vector<TndMissionRecordPtr> GetMissions(bool) override { return {}; }
  bool IsLoaded() override { return true; }
  std::atomic<int32_t> pending{0};
};

// Knows the window each test module runs in.
class CModuleWindows : public libvint::CGameModulesManager {
 public:
  libvint::IWindow* GetGameModuleWindow(int64_t id) override {
    const auto found = windows.find(id);
    return found == windows.end() ? nullptr : found->second;
  }
  std::map<int64_t, libvint::IWindow*> windows;
};

class AchievementsTriggerServiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<CAchievementsTriggerService> Make(const std::string& section) {
    STndClientServicesContext context = m_harness.Context();
    context.gameModules = [this]() -> libvint::CGameModulesManager* { return &m_modules; };
    auto service = std::make_shared<CAchievementsTriggerService>(context, nullptr, &m_harness.tables);
    EXPECT_TRUE(service->Init(ParseJson(R"({"achievementsService": )" + section + "}")));
    return service;
  }

  testing::CClientServicesHarness m_harness;
  CModuleWindows m_modules;
};

TEST_F(AchievementsTriggerServiceTest, ConditionsAreAnAnyOfTheTypedOnes) {
  auto service = Make(R"({"messagesCatch": {"1": [{"achId": "A"}]}})");
  m_harness.tables.Open("t1");
  struct SCase {
    const char* conditions;
    const char* payload;
    bool holds;
  } cases[] = {
      {"[]", "{}", true},
      {R"([{"type": 1, "key": "tag", "value": "buyin"}])", R"({"tag": "buyin"})", true},
      {R"([{"type": 1, "key": "tag", "value": "buyin"}])", R"({"tag": "leave"})", false},
      {R"([{"type": 1, "key": "k", "value": 1}, {"type": 2, "minOpenedTables": 2}])", R"({"k": 1})", true},
      {R"([{"type": 1, "key": "k", "value": 1}, {"type": 2, "minOpenedTables": 2}])", R"({"k": 2})", false},
      {R"([{"type": 1, "key": "k", "value": 1}, {"type": 2, "minOpenedTables": 1}])", R"({"k": 2})", true},
      {R"([{"type": 3}])", "{}", true},
      {R"([{"type": 1, "key": "k", "value": 1}, {"type": 3}])", R"({"k": 2})", false},
      {R"([{"type": "1", "key": "k", "value": 1}])", R"({"k": 1})", true},
      {R"([{"type": 2, "minOpenedTables": -1}])", "{}", false},
      {R"([{"type": 2, "minOpenedTables": 0}])", "{}", true},
      {R"([{"key": "k"}, 7, null])", "{}", true},
      {R"([{"type": 1, "key": 5, "value": 1}])", R"({"": 1})", true},
      {R"([{"type": 1, "key": "k", "value": [1, "a"]}])", R"({"k": [1, "a"]})", true},
  };
  for (const SCase& each : cases)
    EXPECT_EQ(service->EvaluateConditions(ParseJson(each.conditions), ParseJson(each.payload)), each.holds)
        << each.conditions << " on " << each.payload;
  // A 32-bit 1 of a payload equals a 64-bit 1 of the configuration.
  CTndVariant payload(TndVariantMap{});
  payload.SetKey("k", CTndVariant(int32_t{1}));
  CTndVariant condition(TndVariantMap{});
  condition.SetKey("type", 1);
  condition.SetKey("key", "k");
  CTndVariant wide;
  wide.SetInt64(1);
  condition.SetKey("value", wide);
  EXPECT_TRUE(service->EvaluateConditions(std::vector<CTndVariant>{condition}, payload));
}

TEST_F(AchievementsTriggerServiceTest, EachRuleSendsOncePerLogin) {
  auto service = Make(R"({"messagesCatch": {
      "109208": [{"achId": "FIRST_TABLE", "stepId": 0, "conditions": []}, {"achId": "ALSO", "desktop": true},
                 {"achId": "PHONE", "mobile": true}, {"stepId": 3}],
      "108996": [{"achId": "BUYIN", "conditions": [{"type": 1, "key": "tag", "value": "buyin"}]}],
      "0": [{"achId": "ZERO"}], "x": [{"achId": "TEXT"}]}})");
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, CTndVariant());
  EXPECT_TRUE(m_harness.TakeSent().empty()) << "not before the login";
  ASSERT_TRUE(service->Start());
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, CTndVariant());
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, CTndVariant());
  m_harness.serverMessages.Dispatch(ParseJson(R"({"tag": "leave", "data": {"tags": ["leave"]}})"));
  m_harness.serverMessages.Dispatch(ParseJson(R"({"tag": "buyin", "data": {"tags": ["buyin", "ok"]}})"));
  EXPECT_EQ(m_harness.TakeSent(),
            (std::vector<std::string>{"achtrigger FIRST_TABLE", "achtrigger ALSO", "achtrigger BUYIN"}));
  ASSERT_TRUE(service->Stop());
  ASSERT_TRUE(service->Start());
  service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, CTndVariant());
  EXPECT_EQ(m_harness.TakeSent(), (std::vector<std::string>{"achtrigger FIRST_TABLE", "achtrigger ALSO"}))
      << "again after a new login";
  CAchievementsTriggerService refused(m_harness.Context(), nullptr, nullptr);
  EXPECT_FALSE(refused.Init(ParseJson(R"({"achievementsService": {"messagesCatch": {}}})")));
  EXPECT_FALSE(refused.Init(ParseJson(R"({"other": {}})")));
}

TEST_F(AchievementsTriggerServiceTest, AStepRuleWaitsForItsPendingMissionStepWhenAsked) {
  CPendingStepMissions missions;
  const char* section = R"({"checkForStepExistence": true, "messagesCatch": {"109208": [
      {"achId": "STEP", "stepId": "12", "conditions": [{"type": 1, "key": "k", "value": 1}]},
      {"achId": "FREE", "stepId": 0}]}})";
  CAchievementsTriggerService service(m_harness.Context(), &missions, &m_harness.tables);
  ASSERT_TRUE(service.Init(ParseJson(std::string(R"({"achievementsService": )") + section + "}")));
  ASSERT_TRUE(service.Start());
  service.OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, ParseJson(R"({"k": 1})"));
  EXPECT_EQ(m_harness.TakeSent(), std::vector<std::string>{"achtrigger FREE"}) << "step 12 is not pending";
  missions.pending = 12;
  service.OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, ParseJson(R"({"k": 2})"));
  EXPECT_TRUE(m_harness.TakeSent().empty()) << "pending, but its conditions still decide";
  service.OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, ParseJson(R"({"k": 1})"));
  EXPECT_EQ(m_harness.TakeSent(), std::vector<std::string>{"achtrigger STEP"});
  // Without the missions table the step check is skipped.
  CAchievementsTriggerService withoutMissions(m_harness.Context(), nullptr, &m_harness.tables);
  ASSERT_TRUE(withoutMissions.Init(ParseJson(std::string(R"({"achievementsService": )") + section + "}")));
  ASSERT_TRUE(withoutMissions.Start());
  withoutMissions.OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, ParseJson(R"({"k": 1})"));
  EXPECT_EQ(m_harness.TakeSent(), (std::vector<std::string>{"achtrigger STEP", "achtrigger FREE"}));
}

// The main window (through the container, here the test thread) and two
// table windows, whose forwarders were added when their modules became
// ready, deliver matching messages at once: each rule sends once per login.
TEST_F(AchievementsTriggerServiceTest, ThreeWindowsDeliveringAtOnceSendEachRuleOnce) {
  libvint_test::CTestWindow first(nullptr, false);
  libvint_test::CTestWindow second(nullptr, false);
  for (libvint_test::CTestWindow* window : {&first, &second}) {
    ASSERT_TRUE(window->AttachDriver());
    ASSERT_TRUE(window->Create());
  }
  m_modules.windows = {{11, &first}, {12, &second}};
  auto service = Make(R"({"messagesCatch": {"109300": [{"achId": "A"}, {"achId": "B"}],
      "109301": [{"achId": "C", "conditions": [{"type": 1, "key": "n", "value": 7}]}]}})");
  ASSERT_TRUE(service->Start());
  service->OnMessage(nullptr, libvint::VRM_LIBVINT_GAME_READY, CTndVariant(int32_t{11}));
  service->OnMessage(nullptr, libvint::VRM_LIBVINT_GAME_READY, CTndVariant(int32_t{12}));
  service->OnMessage(nullptr, libvint::VRM_LIBVINT_GAME_READY, CTndVariant(int32_t{12}));
  auto markers = std::make_shared<CMarkerCounter>();
  first.AddMessageCallback(markers);
  second.AddMessageCallback(markers);
  for (int login = 0; login < 20; ++login) {
    std::thread main([&] {
      for (int i = 0; i < 50; ++i) {
        service->OnMessage(nullptr, 109300, CTndVariant());
        service->OnMessage(nullptr, 109301, ParseJson(R"({"n": 7})"));
      }
    });
    for (int i = 0; i < 50; ++i) {
      for (libvint_test::CTestWindow* window : {&first, &second}) {
        window->PostMessage(nullptr, 109300, CTndVariant());
        window->PostMessage(nullptr, 109301, ParseJson(R"({"n": 7})"));
      }
    }
    main.join();
    // The windows' queues are drained once a marker behind the messages arrived.
    for (libvint_test::CTestWindow* window : {&first, &second}) window->PostMessage(nullptr, kMarker, CTndVariant());
    ASSERT_TRUE(WaitUntil([&] { return markers->count.load() >= 2 * (login + 1); }));
    std::vector<std::string> sent = m_harness.TakeSent();
    std::sort(sent.begin(), sent.end());
    ASSERT_EQ(sent, (std::vector<std::string>{"achtrigger A", "achtrigger B", "achtrigger C"})) << "login " << login;
    service->Stop();
    service->Start();
  }
  service->Shutdown();
  first.PostMessage(nullptr, 109300, CTndVariant());
  first.StopAndJoinThreads();
  second.StopAndJoinThreads();
  EXPECT_TRUE(m_harness.TakeSent().empty()) << "a forwarder outliving the service sends nothing";
}

}  // namespace
}  // namespace tndpokerlib
