#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionStore;
using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

class MissionsTableTest : public ::testing::Test {
 protected:
  void Apply(const std::string& missions) { m_table.ApplyMissions(ParseJson(R"({"missions": )" + missions + "}")); }

  uint32_t Found(int32_t type, const std::optional<TTndString<char>>& prefix = std::nullopt) {
    TndMissionRecordPtr mission = m_table.FindMission(type, prefix);
    return mission != nullptr ? mission->GetMissionId() : 0;
  }

  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBMissionsTable m_table{&m_store, &m_poster};
};

TEST_F(MissionsTableTest, EachReplyReplacesTheWholeSet) {
  m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED);
  m_table.ApplyMissions(ParseJson(R"({"other": []})"));
  EXPECT_FALSE(m_table.IsLoaded());
  EXPECT_TRUE(m_poster.Posted().empty());

  Apply(R"([{"missionid": 3, "missionType": 1, "phases": [{"phase": 1, "done": 0}]},
            {"missionid": "2", "missionType": 1, "phases": [{"phase": 1, "done": 1}]},
            {"missionid": 5}, {"missionid": "x"}, {"missionType": 4}, 7,
            {"missionid": 3, "missionType": 9, "phases": [{"phase": 2, "done": 0}]}])");
  EXPECT_TRUE(m_table.IsLoaded());
  EXPECT_EQ((std::vector<uint32_t>{2, 3, 5}), m_table.GetMissionIds(true));
  EXPECT_EQ((std::vector<uint32_t>{3}), m_table.GetMissionIds(false)) << "done and phase-less missions are complete";
  EXPECT_EQ(9, m_table.GetMission(3)->GetType()) << "the later element wins";
  EXPECT_EQ(2, m_table.GetCurrentPhase(3));
  EXPECT_EQ(-1, m_table.GetCurrentPhase(4));
  EXPECT_EQ(1u, m_table.GetMissions(false).size());

  TndMissionRecordPtr kept = m_table.GetMission(2);
  Apply("[]");
  EXPECT_TRUE(m_table.GetMissionIds(true).empty());
  EXPECT_EQ(2u, kept->GetId()) << "a reader keeps its record";
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED).size());

  m_table.Clear();
  EXPECT_FALSE(m_table.IsLoaded());
}

TEST_F(MissionsTableTest, PendingStepsAreLookedForInTheFirstUndonePhaseOnly) {
  Apply(R"([{"missionid": 1, "phases": [
               {"phase": 1, "done": 1, "steps": [[7, 0, 0]]},
               {"phase": 2, "done": 0, "steps": [[8, 0, 1], [7], ["9", 0, "0"], [[1], 0, 0]]},
               {"phase": 3, "done": 0, "steps": [[10, 0, 0]]}]},
            {"missionid": 2, "phases": [{"phase": 1, "done": 0, "steps": [[11, 0, {}]]}]}])");
  struct SCase {
    int32_t type;
    bool pending;
  } cases[] = {{7, false}, {8, false}, {9, true}, {10, false}, {11, true}, {0, false}, {-1, false}};
  for (const SCase& c : cases) EXPECT_EQ(c.pending, m_table.HasPendingStep(c.type)) << c.type;
}

TEST_F(MissionsTableTest, SpecialMissionsMustBeListedInTheSession) {
  m_store.Login(R"({"tokendata": {}, "specialmissions": {"monthly_dk": [11, "12"], "xmonthly": 13,
                                                          "big_movingonup_1": 21}})");
  Apply(R"([{"missionid": 10, "missionType": 2}, {"missionid": 11, "missionType": 2},
            {"missionid": 13, "missionType": 2}, {"missionid": 21, "missionType": 3},
            {"missionid": 30, "missionType": 0}, {"missionid": 31, "missionType": 0}])");
  EXPECT_EQ(11u, Found(2)) << "10 is listed under no key";
  EXPECT_EQ(11u, Found(2, TTndString<char>("")));
  EXPECT_EQ(11u, Found(2, TTndString<char>("monthly")));
  EXPECT_EQ(0u, Found(2, TTndString<char>("onthly"))) << "the key must begin with the prefix";
  EXPECT_EQ(13u, Found(2, TTndString<char>("xmon")));
  EXPECT_EQ(21u, Found(3, TTndString<char>("anything"))) << "type 3 looks for movingonup anywhere";
  EXPECT_EQ(30u, Found(0));
  EXPECT_EQ(0u, Found(6));

  CPromotionStore noSession;
  noSession.withSession = false;
  CTndPokerDBMissionsTable table(&noSession, nullptr);
  table.ApplyMissions(ParseJson(R"({"missions": [{"missionid": 11, "missionType": 2}]})"));
  EXPECT_EQ(nullptr, table.FindMission(2));
}

class MissionsCampaignsTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_store.tables[kMissionsTableGuid] = static_cast<ITndPokerDBMissionsTable*>(&m_missions);
    m_store.Login(R"({"jurisdiction": "DK", "country": "dk",
        "tokendata": {"promopriority": {"xmas": 4}},
        "promoeligibility": {"xmas": {"start": 1000, "stop": 2000}, "blocked": {"excluded": ["DK"]}}})");
  }

  std::vector<std::string> Announcements() {
    std::vector<std::string> posts;
    for (const testing::SPosted& post : m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED))
      posts.push_back(ToJson(post.data));
    return posts;
  }

  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBMissionsTable m_missions{&m_store, nullptr};
  CTndPokerDBMissionsCampaignsTable m_table{&m_store, &m_poster};
};

TEST_F(MissionsCampaignsTableTest, NewCampaignsNeedEligibilityAndTakeTheirWindowAndPriority) {
  m_table.ApplyCampaignUpdate(ParseJson(R"({
      "xmas": {"missions": [{"missionid": 1, "start": 5, "end": 9}]},
      "blocked": {"missions": [{"missionid": 2}]},
      "team": {"missions": [{"missionid": 3, "end": 700}, {"missionid": 4, "start": 300, "end": 600},
                            {"missionid": 5, "start": 200}]},
      "empty": {"missions": []}, "plain": 5})"));
  STndPokerDBMissionsCampaignRecord campaign;
  ASSERT_TRUE(m_table.GetCampaign("xmas", campaign));
  EXPECT_EQ(1000u, campaign.start) << "the rule's window wins";
  EXPECT_EQ(2000u, campaign.end);
  EXPECT_EQ(4, campaign.priority);
  ASSERT_TRUE(m_table.GetCampaign("team", campaign));
  EXPECT_EQ(200u, campaign.start) << "a mission without start does not pull it to 0";
  EXPECT_EQ(700u, campaign.end);
  EXPECT_EQ(13, m_table.GetPriority("team"));
  EXPECT_EQ(10000, m_table.GetPriority("blocked"));
  EXPECT_EQ(10000, m_table.GetPriority(""));
  EXPECT_FALSE(m_table.GetCampaign("empty", campaign));
  EXPECT_EQ((std::vector<std::string>{R"({"team":{"updated":false}})", R"({"xmas":{"updated":false}})"}),
            Announcements());

  m_table.ApplyCampaignUpdate(ParseJson(R"({"team": {"missions": [{"missionid": 9}]}})"));
  ASSERT_TRUE(m_table.GetCampaign("team", campaign));
  EXPECT_EQ(200u, campaign.start) << "a known campaign keeps its window";
  EXPECT_EQ(R"({"missions":[{"missionid":9}]})", ToJson(*campaign.campaign));
  EXPECT_EQ(R"({"team":{"updated":true}})", Announcements().back());
}

TEST_F(MissionsCampaignsTableTest, TheFirstCampaignIsAnnouncedAgainOnceTheCampaignMissionArrives) {
  m_table.ApplyCampaignUpdate(ParseJson(R"({"xmas": {"missions": [{"missionid": 1}]},
                                            "alpha": {"missions": [{"missionid": 2}]}})"));
  ASSERT_EQ(2u, Announcements().size());
  m_missions.ApplyMissions(ParseJson(R"({"missions": [{"missionid": 1, "missionType": 2}]})"));
  m_table.OnMissionsUpdated();
  EXPECT_EQ(2u, Announcements().size()) << "no campaign mission yet";
  m_missions.ApplyMissions(ParseJson(R"({"missions": [{"missionid": 1, "missionType": 6}]})"));
  m_table.OnMissionsUpdated();
  ASSERT_EQ(3u, Announcements().size());
  EXPECT_EQ(R"({"alpha":{"updated":false}})", Announcements().back()) << "the first key, whichever owns the mission";
  m_table.OnMissionsUpdated();
  EXPECT_EQ(3u, Announcements().size()) << "once";
}

TEST_F(MissionsCampaignsTableTest, ActiveMissionPrefersTheCampaignMissionAndCountsDoneMissions) {
  const int64_t now = TndGetServerTime();
  const std::string window = R"("start": )" + std::to_string(now - 10) + R"(, "end": )" + std::to_string(now + 10);
  m_missions.ApplyMissions(ParseJson(R"({"missions": [{"missionid": 8, "missionType": 6}]})"));
  m_table.ApplyCampaignUpdate(ParseJson(R"({"team": {"missions": [
      {"missionid": 7, )" + window + R"(, "steps": [[1, true], [2, "1"]]},
      {"missionid": "8", "steps": [[1, 1], [2, 0]]},
      {"missionid": 9, "steps": []}, {"missionid": 10, "steps": {"a": 1}}, {"missionid": 11, "steps": [[1]]}]},
      "other": {"missions": [{"missionid": 20, "start": 1, "end": 2}, {"missionid": 21, )" +
                                        window + R"(}]}})"));
  EXPECT_EQ(8u, m_table.GetActiveMissionId("team"));
  EXPECT_EQ(21u, m_table.GetActiveMissionId("other"));
  EXPECT_EQ(0u, m_table.GetActiveMissionId("unknown"));
  EXPECT_EQ(1u, m_table.GetCompletedMissionsCount("team"));
  EXPECT_EQ(0u, m_table.GetCompletedMissionsCount("unknown"));

  m_table.Clear();
  EXPECT_EQ(10000, m_table.GetPriority("team"));
}

}  // namespace
}  // namespace tndpokerlib
