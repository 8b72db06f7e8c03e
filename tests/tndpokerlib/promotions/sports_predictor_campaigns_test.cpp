#include "tndpokerlib/promotions/providers/sports_predictor_campaigns.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/poker_mission_record.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// Missions the test names, as real records over the server's mission objects.
class CMissionsDouble : public ITndPokerDBMissionsTable {
 public:
  TndMissionRecordPtr GetMission(uint32_t id) override {
    const auto found = missions.find(id);
    return found != missions.end() ? found->second : nullptr;
  }
  std::vector<uint32_t> GetMissionIds(bool) override { return {}; }
  int32_t GetCurrentPhase(uint32_t) override { return 0; }
  bool HasPendingStep(int32_t) override { return false; }
  TndMissionRecordPtr FindMission(int32_t, const std::optional<TTndString<char>>&) override { return nullptr; }
  std::vector<TndMissionRecordPtr> GetMissions(bool) override { return {}; }
  bool IsLoaded() override { return true; }

  void Add(uint32_t id, const std::string& mission) {
    missions[id] = std::make_shared<CTndPokerMissionRecord>(ParseJson(mission));
  }
  std::map<uint32_t, TndMissionRecordPtr> missions;
};

std::string Prizes(const SSportsPredictorLeg& leg) {
  std::string text;
  for (const auto& [correct, prize] : leg.prizes)
    text += "(" + std::to_string(correct) + "," + std::to_string(prize) + ")";
  return text;
}

std::string Pairs(const SSportsPredictorCampaign& campaign) {
  std::string text;
  for (const SSportsPredictorLeg& leg : campaign.legs)
    text +=
        "(" + std::to_string(leg.correctPredictions.first) + "," + std::to_string(leg.correctPredictions.second) + ")";
  return text;
}

class SportsPredictorCampaignsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_campaigns.MergeCampaignList(
        ParseJson(R"({"campaigns": [{"campaignId": "euro", "theme": "football", "visibleStartingTime": 100,
                                     "visibleEndingTime": 900, "startingTime": 150, "endingTime": 800}]})"),
        200);
  }
  SSportsPredictorCampaign& Euro() { return *m_campaigns.Find("euro"); }

  CSportsPredictorCampaigns m_campaigns;
};

TEST_F(SportsPredictorCampaignsTest, ThePushListsNewCampaignsAndFindsTheVisibleOne) {
  const CSportsPredictorCampaigns::SVisibility seen = m_campaigns.MergeCampaignList(ParseJson(R"({"campaigns": [
          {"campaignId": "euro", "theme": "other", "visibleStartingTime": 1, "visibleEndingTime": 2},
          {"campaignId": "cup", "theme": "football", "visibleStartingTime": 100, "visibleEndingTime": 900},
          {"campaignId": "later", "theme": "tennis", "visibleStartingTime": 700, "visibleEndingTime": 900},
          {"campaignId": "soon", "theme": "tennis", "visibleStartingTime": 400, "visibleEndingTime": 900},
          {"campaignId": "over", "theme": "golf", "visibleStartingTime": 10, "visibleEndingTime": 300},
          {"campaignId": "never", "theme": "golf", "visibleStartingTime": 0, "visibleEndingTime": 900},
          {"campaignId": "plain", "theme": ""}, {"campaignId": "", "theme": "x"}, {"theme": "x"}, 7]})"),
                                                                                    300);
  EXPECT_EQ(std::string(seen.visibleId.c_str()), "cup") << "the last visible one";
  EXPECT_EQ(seen.nextVisibleStart, 400u);
  std::vector<std::string> ids;
  for (const auto& [id, campaign] : m_campaigns.Campaigns()) ids.push_back(id.c_str());
  EXPECT_EQ(ids, (std::vector<std::string>{"cup", "euro", "later", "never", "soon"}))
      << "ended and themeless campaigns are not stored; one without a visible window is";
  EXPECT_EQ(Euro().visibleStartingTime, 100u) << "a known campaign keeps its times";
  EXPECT_EQ(std::string(Euro().theme.c_str()), "football");
}

TEST_F(SportsPredictorCampaignsTest, CampaignRepliesSortLegsAndPrizesAndRefreshOnlySettledAfterwards) {
  EXPECT_TRUE(m_campaigns.ApplyCampaignsReply(ParseJson(R"({"campaigns": [{"campaignId": "euro", "type": 2, "legs": [
      {"legno": 3, "prizes": {"1": 5, "3": 50, "2": 10}},
      {"legno": 1, "settled": true, "mission": {"missionid": 44, "completed": true, "status": 2}},
      {"legno": 2, "mission": "45", "prizes": {"x": 1, "99999999999": 2, "4": 40}}],
      "correctpredictions": [[2, 5], "x"]}, {"campaignId": "unknown", "legs": []}]})")));
  ASSERT_EQ(Euro().legs.size(), 3u);
  EXPECT_EQ(Euro().legs[0].legNo, 1);
  EXPECT_EQ(Euro().legs[2].legNo, 3);
  EXPECT_EQ(Prizes(Euro().legs[2]), "(3,50)(2,10)(1,5)");
  EXPECT_EQ(Prizes(Euro().legs[1]), "(4,40)") << "prize keys std::stoi refuses are skipped, the rest kept";
  EXPECT_EQ(Euro().legs[0].missionId, 44u);
  EXPECT_TRUE(Euro().legs[0].missionCompleted);
  EXPECT_EQ(Euro().legs[1].missionId, 45u) << "a mission that is not an object is its id";
  EXPECT_EQ(Euro().type, 2);
  EXPECT_EQ(Pairs(Euro()), "(2,5)(-1,-1)(-1,-1)");

  struct SCase {
    const char* what;
    const char* reply;
    bool changed;
  } cases[] = {
      {"the same reply", R"({"campaigns": [{"campaignId": "euro", "type": 2, "legs": [{"legno": 3}, {"legno": 1,
         "settled": true}, {"legno": 2}], "correctpredictions": [[2, 5]]}]})",
       false},
      {"other prizes, same leg count", R"({"campaigns": [{"campaignId": "euro", "legs": [{"legno": 1, "settled": true,
         "prizes": {"9": 9}}, {"legno": 2}, {"legno": 3}]}]})",
       false},
      {"a leg settled", R"({"campaigns": [{"campaignId": "euro", "legs": [{"legno": 1, "settled": true},
         {"legno": 2, "settled": true}, {"legno": 3}]}]})",
       true},
      {"a broken prize key alone", R"({"campaigns": [{"campaignId": "euro", "legs": [{"legno": 1, "settled": true},
         {"legno": 2, "settled": true}, {"legno": 3, "prizes": {"z": 1}}]}]})",
       false},
      {"a new pair",
       R"({"campaigns": [{"campaignId": "euro", "correctpredictions": [[2, 5], [1, 1], [0, 0], [7, 7]]}]})", true},
  };
  for (const SCase& each : cases)
    EXPECT_EQ(m_campaigns.ApplyCampaignsReply(ParseJson(each.reply)), each.changed) << each.what;
  EXPECT_EQ(Prizes(Euro().legs[2]), "(3,50)(2,10)(1,5)") << "prizes stay with the same leg count";
  EXPECT_EQ(Pairs(Euro()), "(2,5)(1,1)(0,0)") << "pairs beyond the legs are not read";
  EXPECT_TRUE(
      m_campaigns.ApplyCampaignsReply(ParseJson(R"({"campaigns": [{"campaignId": "euro", "legs": [{"legno": 5}]}]})")));
  EXPECT_EQ(Euro().legs.size(), 1u) << "another leg count replaces the legs";
  EXPECT_TRUE(m_campaigns.ApplyCampaignsReply(ParseJson(R"({"campaigns": [{"campaignId": "euro", "legs": [
      {"legno": 1, "mission": "abc", "startingTime": "soon"}, {"legno": 2, "mission": {"missionid": "x"}}]}]})")))
      << "texts that are not numbers read as 0, without an exception";
  EXPECT_EQ(Euro().legs[0].missionId, 0u);
  EXPECT_EQ(Euro().legs[0].startingTime, 0u);
  EXPECT_EQ(Euro().legs[1].missionId, 0u);
}

TEST_F(SportsPredictorCampaignsTest, LegRepliesReplaceEventsOnlyWhenOneDiffers) {
  m_campaigns.ApplyCampaignsReply(
      ParseJson(R"({"campaigns": [{"campaignId": "euro", "legs": [{"legno": 0}, {"legno": 1}]}]})"));
  const char* events = R"({"campaignId": "euro", "leg": {"legno": 1}, "predictions": [
      {"id": 11, "eventTime": 500, "teams": [1, 2]}, {"id": 12, "selection": 2}, {"id": 13, "confirmed": true},
      {"selection": 1}]})";
  struct SCase {
    const char* what;
    const char* reply;
    bool changed;
    int32_t leg;
  } cases[] = {
      {"first events", events, true, 1},
      {"the same events", events, false, 1},
      {"teams are not compared", R"({"campaignId": "euro", "leg": {"legno": 1}, "predictions": [
          {"id": 11, "eventTime": 500, "teams": [3]}, {"id": 12, "selection": 2}, {"id": 13, "confirmed": true}]})",
       false, 1},
      {"the first event differs", R"({"campaignId": "euro", "leg": {"legno": 1}, "predictions": [
          {"id": 11, "eventTime": 501}, {"id": 12, "selection": 2}, {"id": 13, "confirmed": true}]})",
       true, 1},
      {"settled", R"({"campaignId": "euro", "leg": {"legno": 1}, "settled": true})", true, 1},
      {"legno -1", R"({"campaignId": "euro", "leg": {"legno": -1}, "settled": false})", false, -1},
      {"legno past the legs", R"({"campaignId": "euro", "leg": {"legno": 2}, "settled": false})", false, 2},
      {"unknown campaign", R"({"campaignId": "cup", "leg": {"legno": 0}, "settled": true})", false, 7},
  };
  for (const SCase& each : cases) {
    int32_t leg = 7;
    EXPECT_EQ(m_campaigns.ApplyLegReply(ParseJson(each.reply), leg), each.changed) << each.what;
    EXPECT_EQ(leg, each.leg) << each.what;
  }
  ASSERT_EQ(Euro().legs[1].events.size(), 3u);
  EXPECT_EQ(Euro().legs[1].events[0].eventTime, 501u);
  EXPECT_EQ(Euro().legs[1].events[1].selection, 2);
  EXPECT_EQ(Euro().legs[1].events[2].result, -1);

  int32_t leg = -1;
  EXPECT_FALSE(
      m_campaigns.ApplySetLegReply(ParseJson(R"({"campaignId": "euro", "leg": 1, "predictions": [[99, 1]]})"), leg))
      << "an event the leg does not hold";
  EXPECT_TRUE(m_campaigns.ApplySetLegReply(
      ParseJson(R"({"campaignId": "euro", "leg": 1, "predictions": [[11, 1], [12], "x", [13, 0, 1]]})"), leg));
  EXPECT_EQ(leg, 1);
  EXPECT_TRUE(Euro().legs[1].events[0].confirmed);
  EXPECT_EQ(Euro().legs[1].events[0].selection, 1);
  EXPECT_EQ(Euro().legs[1].events[1].selection, 2) << "a pair of one value is skipped";
}

TEST_F(SportsPredictorCampaignsTest, TheMissionStateIsTheLastLegsWithAPhaseOne) {
  m_campaigns.ApplyCampaignsReply(ParseJson(R"({"campaigns": [{"campaignId": "euro", "legs": [
      {"legno": 0, "mission": 44}, {"legno": 1, "mission": 45}, {"legno": 2, "mission": 46},
      {"legno": 3, "mission": {"missionid": 47, "expired": true}}]}]})"));
  CMissionsDouble missions;
  missions.Add(44, R"({"missionid": 44, "phases": [{"phase": 1, "done": 0, "expires": 100,
                       "stepProgress": [{"current": 2, "max": 5, "step": 3}]}]})");
  missions.Add(45, R"({"missionid": 45, "phases": [{"phase": 1, "done": 1, "expires": 900,
                       "steps": [[8, "skip", "a", "b"]]}]})");
  missions.Add(46, R"({"missionid": 46, "phases": [{"phase": 2, "done": 0}]})");
  const std::optional<SSportsPredictorMissionState> state =
      CSportsPredictorCampaigns::DeriveMissionState(Euro(), &missions);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->missionId, 45) << "46 has no phase 1";
  EXPECT_EQ(state->legIndex, 1);
  EXPECT_TRUE(state->completed);
  EXPECT_EQ(state->step, 8u);
  ASSERT_EQ(state->stepDetails.size(), 2u);
  EXPECT_EQ(std::string(state->stepDetails[0]->ToString().c_str()), "a");

  struct SCase {
    int32_t leg;
    int64_t now;
    bool expired;
  } cases[] = {{0, 101, true}, {0, 99, false}, {1, 1000, false}, {2, 1000, true}, {3, 0, true}, {4, 0, false}};
  missions.Add(46, R"({"missionid": 46, "phases": [{"phase": 2, "done": 0, "expires": 500}]})");
  for (const SCase& each : cases)
    EXPECT_EQ(CSportsPredictorCampaigns::IsLegMissionExpired(&Euro(), each.leg, &missions, each.now), each.expired)
        << "leg " << each.leg << " at " << each.now;
}

}  // namespace
}  // namespace tndpokerlib
