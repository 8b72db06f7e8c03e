#include "tndpokerlib/services/app_rating_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/services/client_services_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;

constexpr int64_t kDay = 86400;
constexpr const char* kSection = R"({"appRatingService": {"delayServiceActivation": 1000,
    "messagesListForGoodMomentLogicActivation": [109238], "defaults": {"hasCustomRating": true}}})";

// The rating service on the harness, with the stack of each table's own
// seat given by the test (the seat views' double).
class AppRatingServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_harness.now = 100 * kDay;
    Make(kSection);
  }
  void TearDown() override { m_service->Shutdown(); }

  void Make(const std::string& configuration) {
    if (m_service) m_service->Shutdown();
    m_service = std::make_shared<CTndAppRatingService>(m_harness.Context(),
                                                       [this](const TTndString<char>& instance, int64_t& stack) {
                                                         const auto found = m_stacks.find(instance.c_str());
                                                         if (found == m_stacks.end()) return false;
                                                         stack = found->second;
                                                         return true;
                                                       });
    ASSERT_TRUE(m_service->Init(ParseJson(configuration)));
  }

  ITndCommonDBUserSettingsTable* Settings() {
    void* table = nullptr;
    EXPECT_TRUE(m_harness.Store().QueryTable(kUserSettingsTableGuid, &table));
    return static_cast<ITndCommonDBUserSettingsTable*>(table);
  }
  void Store(const std::string& windowsRecord) {
    Settings()->SetValue("appRatingDataStorage", ParseJson(R"({"windows": )" + windowsRecord + "}"));
  }
  // A counter of the stored record as text; "<absent>" when it has none.
  std::string Stored(const char* key) {
    CTndVariant value;
    CTndVariant* windows = nullptr;
    CTndVariant* counter = nullptr;
    if (!Settings()->GetValue("appRatingDataStorage", value) || !value.TryGet("windows", &windows) ||
        windows == nullptr || !windows->TryGet(key, &counter) || counter == nullptr)
      return "<absent>";
    return counter->ToString().c_str();
  }

  // One login: Start, the activation after its delay, and a table opened.
  bool Login() {
    m_service->Stop();
    if (!m_service->Start()) return false;
    m_harness.Pass(1);
    m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, ParseJson(R"({"instance": "i0"})"));
    return true;
  }
  // A buy-in of `taken` cents and the stack after the last hand, then the leave reply.
  void PlayCashTable(const std::string& instance, int64_t taken, int64_t lastStack) {
    Server(R"({"tags": ["buyin", "ok"], "payLoad": {"instance": ")" + instance + R"(", "result": {"taken": )" +
           std::to_string(taken) + "}}}");
    m_stacks[instance] = lastStack;
    m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_HAND_FINISHED,
                         ParseJson(R"({"instance": ")" + instance + R"("})"));
    Server(R"({"tags": ["leave", "ok"], "payLoad": {"instance": ")" + instance + R"("}})");
  }
  void Server(const std::string& body) {
    CTndVariant message = ServerMessage(body);
    message.GetShared()->SetKey("tag", ParseJson(body).GetMap().at("tags")->GetVector()[0]->ToString());
    m_harness.serverMessages.Dispatch(message);
  }
  size_t Requests() { return m_harness.Posts(VRM_TNDPOKERLIB_SHOW_APP_RATING).size(); }
  void GoodMomentSignal() {
    m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_LEFT, ParseJson(R"({"instance": "x"})"));
  }

  testing::CClientServicesHarness m_harness;
  std::shared_ptr<CTndAppRatingService> m_service;
  std::map<std::string, int64_t> m_stacks;
};

// Ten counted logins, then a cash table left with a win, and the request
// once no table is open; only one per activation.
TEST_F(AppRatingServiceTest, AsksOnceAtAGoodMomentAfterTenCountedLogins) {
  for (int login = 1; login <= 9; ++login) {
    ASSERT_TRUE(Login());
    PlayCashTable("c" + std::to_string(login), 1000, 5000);
    GoodMomentSignal();
  }
  EXPECT_EQ(Requests(), 0u) << "nine logins only count";
  ASSERT_TRUE(Login());
  auto open = m_harness.tables.Open("other");
  PlayCashTable("c10", 1000, 1000);
  GoodMomentSignal();
  EXPECT_EQ(Requests(), 0u) << "another table is still open";
  m_harness.tables.Close("other");
  GoodMomentSignal();
  EXPECT_EQ(Requests(), 1u);
  GoodMomentSignal();
  EXPECT_EQ(Requests(), 1u) << "one request per activation";
}

TEST_F(AppRatingServiceTest, WhatMakesAGoodMoment) {
  struct SCase {
    const char* name;
    int64_t taken;
    int64_t lastStack;
    const char* leave;
    bool good;
  } cases[] = {
      {"left with less", 1000, 999, nullptr, false}, {"left even", 1000, 1000, nullptr, true},
      {"a tournament won", 0, 0, "TOURWIN", true},   {"a tournament finished", 0, 0, "TOURFINISH", true},
      {"another end", 0, 0, "KICKED", false},
  };
  for (const SCase& each : cases) {
    Store(R"({"loginsCount": 20})");
    ASSERT_TRUE(Login());
    m_harness.Mark();
    if (each.leave == nullptr) {
      PlayCashTable("t", each.taken, each.lastStack);
    } else {
      Server(std::string(R"({"tags": ["leave", "error"], "payLoad": {"instance": "m", "errorcode": ")") + each.leave +
             R"("}})");
    }
    GoodMomentSignal();
    EXPECT_EQ(Requests(), each.good ? 1u : 0u) << each.name;
  }
}

TEST_F(AppRatingServiceTest, ARegisteredTournamentAboutToStartPostponesTheRequest) {
  void* found = nullptr;
  ASSERT_TRUE(m_harness.Store().QueryTable(kTournamentsDataTableGuid, &found));
  auto* tournaments =
      static_cast<CTndPokerDBTournamentsDataTable*>(static_cast<ITndPokerDBTournamentsDataTable*>(found));
  struct SCase {
    int64_t startsIn;
    bool asked;
  } cases[] = {{130, true}, {100, false}};
  uint64_t id = 70;
  for (const SCase& each : cases) {
    ++id;
    tournaments->ApplyTournamentsUpdate(
        ParseJson(R"({"trid": )" + std::to_string(id) + R"(, "tname": "Major", "tournamentType": "MTT", "time": )" +
                  std::to_string(m_harness.now + each.startsIn) + "}"),
        "");
    const std::string instance = "r" + std::to_string(id);
    tournaments->ApplyAddPlayerReply(
        ParseJson(R"({"trid": )" + std::to_string(id) + R"(, "instance": ")" + instance + R"("})"), "ok");
    Store(R"({"loginsCount": 20})");
    ASSERT_TRUE(Login());
    m_harness.Mark();
    PlayCashTable("t", 1000, 2000);
    GoodMomentSignal();
    EXPECT_EQ(Requests(), each.asked ? 1u : 0u) << each.startsIn << " s ahead";
    tournaments->ApplyTournamentsUpdate(ParseJson(R"({"trid": )" + std::to_string(id) + "}"), "removed");
  }
}

TEST_F(AppRatingServiceTest, StoredAnswersBlockLaterRequestsUntilTheirIntervalOrANewVersion) {
  struct SCase {
    const char* name;
    std::string stored;
    bool counts;
  } cases[] = {
      {"a poor rating", R"({"loginsCount": 20, "customRatingValue": 3, "appVersionCustomRating": "3.59.2"})", false},
      {"a poor rating of an older version", R"({"loginsCount": 20, "customRatingValue": 3,
        "appVersionCustomRating": "3.59.1"})",
       true},
      {"dismissed nine days ago",
       R"({"loginsCount": 20, "timeCustomRating": )" + std::to_string(91 * kDay) +
           R"(, "appVersionCustomRating": "3.59.2"})",
       false},
      {"dismissed ten days ago",
       R"({"loginsCount": 20, "timeCustomRating": )" + std::to_string(90 * kDay) +
           R"(, "appVersionCustomRating": "3.59.2"})",
       true},
      // A time ahead of the clock counts as no day passed, not as long ago.
      {"dismissed in the future",
       R"({"loginsCount": 20, "timeCustomRating": )" + std::to_string(105 * kDay) +
           R"(, "appVersionCustomRating": "3.59.2"})",
       false},
  };
  for (const SCase& each : cases) {
    Store(each.stored);
    ASSERT_TRUE(Login());
    EXPECT_EQ(Stored("loginsCount") != "20", each.counts) << each.name << ": " << Stored("loginsCount");
  }
  // The new version's reset left the counters empty and saved.
  Store(R"({"loginsCount": 12, "customRatingValue": 2, "appVersionCustomRating": "3.59.1"})");
  ASSERT_TRUE(Login());
  EXPECT_EQ(Stored("customRatingValue"), "0");
  EXPECT_EQ(Stored("loginsCount"), "1") << "cleared, then this login counted";
  EXPECT_EQ(Stored("timeLastForceCounterResetMade"), std::to_string(m_harness.now.load()));
}

TEST_F(AppRatingServiceTest, TheRatingViewsAnswers) {
  Store(R"({"loginsCount": 20})");
  ASSERT_TRUE(Login());
  EXPECT_FALSE(m_service->SetCustomRating(0));
  EXPECT_FALSE(m_service->SetCustomRating(6));
  EXPECT_TRUE(m_harness.Posts(VRM_TNDPOKERLIB_APP_RATING_SUBMITTED).empty());
  m_service->SetCustomRating(3);
  EXPECT_EQ(m_harness.Posts(VRM_TNDPOKERLIB_APP_RATING_SUBMITTED),
            std::vector<std::string>{R"({"isGoodRating":false,"ratingValue":3,"systemRatingAllowed":false})"});
  EXPECT_EQ(Stored("customRatingValue"), "3");
  EXPECT_FALSE(m_service->Stop()) << "the answer stopped it";
  ASSERT_TRUE(Login());
  EXPECT_FALSE(m_service->Stop()) << "a poor rating blocks the next activation";

  Store(R"({"loginsCount": 20})");
  ASSERT_TRUE(Login());
  m_harness.Mark();
  m_service->CloseCustomRating();
  EXPECT_EQ(m_harness.Posts(VRM_TNDPOKERLIB_APP_RATING_CLOSED), std::vector<std::string>{R"({"custom":true})"});
  EXPECT_EQ(Stored("timeCustomRating"), std::to_string(m_harness.now.load()));
  m_harness.now += 9 * kDay;
  ASSERT_TRUE(Login());
  EXPECT_FALSE(m_service->Stop()) << "dismissed nine days ago";
}

TEST_F(AppRatingServiceTest, SettingsFloorsAndTheActivationDelay) {
  Make(R"({"appRatingService": {"delayServiceActivation": 200, "messagesListForGoodMomentLogicActivation": [1],
           "defaults": {"hasCustomRating": true, "minLoginsCount": 0}}})");
  Store(R"({"loginsCount": 8})");
  ASSERT_TRUE(m_service->Start());
  m_harness.Pass(2);
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, CTndVariant());
  EXPECT_EQ(Stored("loginsCount"), "8") << "200 ms is below the floor: the activation waits 3000 ms";
  m_harness.Pass(1);
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_TABLE_OPENED, CTndVariant());
  EXPECT_EQ(Stored("loginsCount"), "9");
  EXPECT_FALSE(m_service->Stop()) << "9 is below the floor of 10 logins";

  const char* refused[] = {
      R"({})",
      R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [], "defaults": {"hasCustomRating": true}}})",
      R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1]}})",
      R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1], "defaults": {}}})",
      R"({"appRatingService": {"messagesListForGoodMomentLogicActivation": [1],
          "defaults": {"hasCustomRating": true}, "windows": {"enabled": false}}})",
  };
  for (const char* configuration : refused) {
    CTndAppRatingService service(m_harness.Context());
    EXPECT_FALSE(service.Init(ParseJson(configuration))) << configuration;
  }
}

}  // namespace
}  // namespace tndpokerlib
