#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionStore;
using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

// The launch table with a live queues table and a rule that runs it now.
class TridoraLaunchPromoTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_now = TndGetServerTime();
    m_store.tables[kSngQueuesTableGuid] = static_cast<ITndPokerDBSNGQueuesTable*>(&m_queues);
    Login("");
    m_table = std::make_unique<CTndPokerDBTridoraLaunchPromoTable>(&m_store, &m_poster);
    m_table->SetChangeMessageId(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED);
  }

  void Login(const std::string& ruleExtra) {
    m_store.Login(R"({"tokendata": {"promopriority": {"tridorapromo": 4}}, "promoeligibility": {"tridorapromo":
        {"start": )" +
                  std::to_string(m_now - 1000) + R"(, "stop": )" + std::to_string(m_now + 100000) + ruleExtra + "}}}");
  }

  void AddQueue(int id, const std::string& buyIn, const std::string& maxMultiplier) {
    m_queues.ApplySngList(ParseJson(R"({"games": [{"sngid": )" + std::to_string(id) +
                                    R"(, "rules": {"tournamentType": "JPSNG", "buyIn": )" + buyIn +
                                    R"(, "maxMultiplier": )" + maxMultiplier + "}}]}"));
  }

  std::vector<std::string> Reports() {
    std::vector<std::string> reports;
    for (const testing::SPosted& post : m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED))
      reports.push_back(ToJson(post.data));
    return reports;
  }

  static std::string Expected(const std::string& json) { return ToJson(ParseJson(json)); }

  std::string At(int64_t delta) const { return std::to_string(m_now + delta); }

  int64_t m_now = 0;
  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBSNGQueuesTable m_queues{nullptr};
  std::unique_ptr<CTndPokerDBTridoraLaunchPromoTable> m_table;
};

constexpr const char* kSteps = R"({"nextRoundStarts": 1700000000, "phases": [
    {"sngId": 5, "hitTime": 100, "hitTournamentId": 71},
    {"sngId": 6, "active": true, "tournamentsPlayed": 2, "maxRounds": 5},
    {"sngId": 5, "hitTime": 90, "hitTournamentId": 72}, {"hitTime": 1}]})";

TEST_F(TridoraLaunchPromoTableTest, StepsReportWithoutAQueueAndOweTheActiveData) {
  m_table->ApplyPromotion(ParseJson(kSteps));
  ASSERT_EQ(1u, Reports().size());
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 1700000000, "active": true,
                         "updated": false, "priority": 4, "stepsCompleted": 2, "stepsTotal": 3}})"),
            Reports()[0]);
  TndTridoraPhasePtr five = m_table->GetPhase(5);
  ASSERT_NE(nullptr, five);
  EXPECT_EQ(2, five->entries);
  EXPECT_EQ(2, five->hits);
  EXPECT_EQ(100u, five->lastHitTime);
  EXPECT_EQ(71u, five->hitTournamentId);
  EXPECT_EQ(6, m_table->GetActivePhaseSngId());
  EXPECT_EQ(1700000000u, m_table->GetNextRoundStart());

  m_table->OnJackpotQueueChanged(6);
  EXPECT_EQ(1u, Reports().size()) << "the queue is not known yet";
  AddQueue(6, "10", "0");
  m_table->OnJackpotQueueChanged(5);
  EXPECT_EQ(1u, Reports().size()) << "not the active phase";
  m_table->OnJackpotQueueChanged(6);
  ASSERT_EQ(2u, Reports().size());
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 1700000000, "active": true,
                         "activeData": {"sngId": 6, "gamesLeft": 3, "buyInValue": 10, "prizepoolValue": 10000},
                         "updated": false, "priority": 4, "stepsCompleted": 2, "stepsTotal": 3}})"),
            Reports()[1]);
  m_table->OnJackpotQueueChanged(6);
  EXPECT_EQ(2u, Reports().size()) << "the owed report goes once";
}

// A buy-in beyond single precision at the default multiplier: the report's pool is exact.
TEST_F(TridoraLaunchPromoTableTest, TheReportedPrizePoolIsExactForALargeBuyIn) {
  AddQueue(6, "1000001", "0");
  m_table->ApplyPromotion(ParseJson(kSteps));
  ASSERT_EQ(1u, Reports().size());
  EXPECT_NE(Reports()[0].find(R"("prizepoolValue":1000001000)"), std::string::npos) << Reports()[0];
}

TEST_F(TridoraLaunchPromoTableTest, ALiveQueueGoesIntoTheFirstReportAndFlipsAreUpdates) {
  AddQueue(6, "20", "2.5");
  m_table->ApplyPromotion(ParseJson(kSteps));
  m_table->ApplyPromotion(ParseJson(R"({"phases": [{"sngId": 5, "hitTime": 100}, {"sngId": 6, "active": true,
      "tournamentsPlayed": 4, "maxRounds": 5, "guaranteedMultiplier": 7}]})"));
  m_table->ApplyPromotion(ParseJson(R"({"phases": [{"sngId": 5, "hitTime": 100}, {"sngId": 6}]})"));
  ASSERT_EQ(3u, Reports().size());
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 1700000000, "active": true,
                         "activeData": {"sngId": 6, "gamesLeft": 3, "buyInValue": 20, "prizepoolValue": 50},
                         "updated": false, "priority": 4, "stepsCompleted": 2, "stepsTotal": 3}})"),
            Reports()[0]);
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 0, "active": true,
                         "activeData": {"sngId": 6, "gamesLeft": 1, "buyInValue": 20, "prizepoolValue": 140},
                         "updated": false, "priority": 4, "stepsCompleted": 1, "stepsTotal": 2}})"),
            Reports()[1]);
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 0, "active": true,
                         "updated": true, "priority": 4, "stepsCompleted": 1, "stepsTotal": 2}})"),
            Reports()[2])
      << "step 6 is no longer active";
  EXPECT_EQ(0, m_table->GetActivePhaseSngId());

  m_table->ApplyPromotion(ParseJson(R"({"mystery": false, "nextRoundStarts": 5})"));
  EXPECT_EQ(3u, Reports().size()) << "without phases nothing is posted";
  EXPECT_EQ(5u, m_table->GetNextRoundStart());
}

TEST_F(TridoraLaunchPromoTableTest, EveryStepHitEndsTheStepPromotion) {
  m_table->ApplyPromotion(ParseJson(R"({"phases": [{"sngId": 5, "hitTime": 1}, {"sngId": 6, "hitTime": 2}]})"));
  EXPECT_FALSE(m_table->IsRunning());
  EXPECT_EQ(-1, m_table->GetActivePhaseSngId());
  EXPECT_EQ(nullptr, m_table->GetActivePhase());
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 0, "active": false,
                         "updated": false, "priority": 4, "stepsCompleted": 2, "stepsTotal": 2}})"),
            Reports()[0]);
}

TEST_F(TridoraLaunchPromoTableTest, TimeWindowsFeatureTheirSitAndGo) {
  AddQueue(7, "\"25\"", "3.5");
  m_table->ApplyPromotion(ParseJson(R"({"phases": [
      {"sngId": 6, "startingTime": )" +
                                    At(-300) + R"(, "endingTime": )" + At(-200) + R"(, "active": true},
      {"sngId": 7, "startingTime": )" +
                                    At(-100) + R"(, "endingTime": )" + At(100) +
                                    R"(, "active": true, "maxRounds": 4, "tournamentsPlayed": 1,
       "guaranteedMultiplier": 50},
      {"sngId": 9, "startingTime": 1, "endingTime": 2, "hitTime": 1},
      {"sngId": 8, "startingTime": )" +
                                    At(100) + R"(, "endingTime": )" + At(200) + R"(},
      {"sngId": 3, "hitTime": 5}]})"));
  EXPECT_TRUE(m_table->IsTimeBased());
  ASSERT_EQ(1u, Reports().size());
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 0, "active": true,
                         "activeData": {"sngId": 7, "gamesLeft": 3, "buyInValue": 25, "prizepoolValue": 1250},
                         "updated": false, "priority": 4, "stepsCompleted": 0, "stepsTotal": 0}})"),
            Reports()[0]);
  ASSERT_NE(nullptr, m_table->GetCurrentWindow());
  EXPECT_EQ(7, m_table->GetCurrentWindow()->sngId) << "the ended window is passed over";
  EXPECT_EQ(static_cast<uint64_t>(m_now - 100), m_table->GetNextRoundStart());
  EXPECT_EQ(7, m_table->GetActivePhaseSngId());
  EXPECT_NE(nullptr, m_table->GetPhase(7));
  EXPECT_EQ(nullptr, m_table->GetPhase(8)) << "only the current window";
  std::vector<TndTridoraPhasePtr> phases;
  m_table->GetPhases(phases);
  EXPECT_EQ(3u, phases.size()) << "the window with a hit is ignored, the step too";
}

TEST_F(TridoraLaunchPromoTableTest, TheRuleCanMakeTheFirstDataTimeBased) {
  Login(R"(, "timebased": true)");
  m_table->ApplyPromotion(ParseJson(R"({"phases": [{"sngId": 5, "active": true}]})"));
  EXPECT_TRUE(m_table->IsTimeBased());
  std::vector<TndTridoraPhasePtr> phases;
  m_table->GetPhases(phases);
  EXPECT_TRUE(phases.empty()) << "steps are skipped in time-based mode";
}

TEST_F(TridoraLaunchPromoTableTest, MysteryAddsTheTemplatesAndIgnoresTheSteps) {
  AddQueue(5, "3", "2.5");
  m_table->ApplyPromotion(ParseJson(R"({"mystery": true, "phases": [{"sngId": 5, "active": true, "maxRounds": 2,
      "hitTime": 3}], "sngTemplateIds": [11, "5"]})"));
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": true, "nextRoundStarts": 0, "active": true,
                         "activeData": {"sngId": 5, "gamesLeft": 2, "buyInValue": 3, "prizepoolValue": 8},
                         "updated": false, "priority": 4, "stepsCompleted": 1, "stepsTotal": 1}})"),
            Reports()[0]);
  std::vector<TndTridoraPhasePtr> phases;
  m_table->GetPhases(phases);
  ASSERT_EQ(2u, phases.size());
  EXPECT_EQ(11, phases[1]->sngId);
  EXPECT_FALSE(phases[1]->active);

  m_table->Clear();
  EXPECT_FALSE(m_table->IsMystery());
  m_table->ApplyPromotion(ParseJson(kSteps));
  EXPECT_EQ(Expected(R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 1700000000, "active": true,
                         "updated": false, "priority": 4, "stepsCompleted": 2, "stepsTotal": 3}})"),
            Reports()[1])
      << "the queue of 6 is unknown, and the first data after Clear are no update";
}

}  // namespace
}  // namespace tndpokerlib
