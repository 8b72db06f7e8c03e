#include "tndpokerlib/data/poker_mission_record.h"

#include <gtest/gtest.h>

#include "tests/tndpokerlib/data/data_store_test_support.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

CTndPokerMissionRecord Record(const char* json) { return CTndPokerMissionRecord(ParseJson(json)); }

TEST(MissionRecordTest, IdentityAndAbsentKeys) {
  CTndPokerMissionRecord empty = Record(R"({})");
  EXPECT_EQ(-1, empty.GetMissionType());
  EXPECT_EQ(0u, empty.GetMissionId());
  EXPECT_EQ(0u, empty.GetPhaseCount());
  EXPECT_TRUE(empty.AreAllPhasesDone()) << "a mission without phases is complete";
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, empty.GetChanges().GetType());
  EXPECT_EQ(-1, CTndPokerMissionRecord(CTndVariant("text")).GetType());

  CTndPokerMissionRecord mission = Record(R"({"missionid": "42", "missionType": 6.0, "changes": {"steps": [1]}})");
  EXPECT_EQ(42u, mission.GetId());
  EXPECT_EQ(6, mission.GetMissionType());
  EXPECT_TRUE(mission.GetChanges().HasKey("steps"));
  EXPECT_EQ(0u, Record(R"({"missionid": "abc"})").GetMissionId()) << "a text that is no number";
}

TEST(MissionRecordTest, DoneFlagsDecideTheCurrentPhaseAndCompletion) {
  struct SCase {
    const char* phases;
    int32_t current;
    bool complete;
  } cases[] = {
      {R"([{"phase": 1, "done": 1}, {"phase": 2, "done": 0}])", 2, false},
      {R"([{"phase": 1, "done": "0"}, {"phase": 2, "done": 0}])", 1, false},
      {R"([{"phase": 1, "done": "1"}])", 0, true},
      {R"([{"done": 0}])", 0, false},
      {R"([{"phase": 3, "done": [1]}])", 3, false},
      {R"([{"phase": 1}, {"phase": 2}])", 0, true},
      {R"([5, {"phase": 2, "done": true}])", 0, true},
  };
  for (const SCase& c : cases) {
    CTndPokerMissionRecord mission(ParseJson(std::string(R"({"phases": )") + c.phases + "}"));
    EXPECT_EQ(c.current, mission.GetCurrentPhase()) << c.phases;
    EXPECT_EQ(c.complete, mission.AreAllPhasesDone()) << c.phases;
  }
}

TEST(MissionRecordTest, GetPhaseFillsWhatThePhaseCarries) {
  CTndPokerMissionRecord mission = Record(R"({"phases": [
      {"phase": 1, "phaseid": 501, "done": 1, "doneSteps": 2, "steps": [[1, 1], [2, 0], [3, 0]],
       "stepProgress": [4], "expires": "1700000000"},
      {"phase": 2, "steps": [], "totalSteps": 0},
      {"phase": 3, "steps": [[1]], "totalSteps": 5}]})");
  CTndPokerMissionRecord::SMissionPhase phase;
  ASSERT_TRUE(mission.GetPhase(1, phase));
  EXPECT_EQ(1, phase.phase);
  EXPECT_EQ(501, phase.phaseId);
  EXPECT_EQ(1, phase.done);
  EXPECT_EQ(2, phase.doneSteps);
  EXPECT_EQ(3, phase.totalSteps) << "defaults to the number of steps";
  EXPECT_EQ(3u, phase.steps.size());
  EXPECT_EQ(1u, phase.stepProgress.size());
  EXPECT_EQ(1700000000, phase.expires);

  CTndPokerMissionRecord::SMissionPhase empty;
  ASSERT_TRUE(mission.GetPhase(2, empty));
  EXPECT_EQ(0, empty.totalSteps);
  CTndPokerMissionRecord::SMissionPhase given;
  ASSERT_TRUE(mission.GetPhase(3, given));
  EXPECT_EQ(5, given.totalSteps);

  CTndPokerMissionRecord::SMissionPhase untouched;
  untouched.phaseId = 77;
  EXPECT_FALSE(mission.GetPhase(4, untouched));
  EXPECT_EQ(77, untouched.phaseId);
  EXPECT_EQ(0, untouched.phase);

  EXPECT_TRUE(mission.SetData(ParseJson(R"({"missionid": 9})")));
  EXPECT_EQ(9u, mission.GetMissionId());
  EXPECT_FALSE(mission.GetPhase(1, untouched));
}

}  // namespace
}  // namespace tndpokerlib
