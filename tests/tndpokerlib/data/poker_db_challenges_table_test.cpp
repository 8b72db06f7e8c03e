#include "tndpokerlib/data/poker_db_challenges_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;

class ChallengesTableTest : public ::testing::Test {
 protected:
  std::string Find(const char* game, const char* size) {
    CTndVariant found("none");
    m_table.FindChallenge(game, size, found);
    return ToJson(found);
  }

  CRecordingPoster m_poster;
  CTndPokerDBChallengesTable m_table{&m_poster};
};

TEST_F(ChallengesTableTest, EachReplyCarriesTheFullSetOfChallenges) {
  m_table.ApplyChallenges(ParseJson(R"({"points": 40, "resets": 1700000000, "challenges": [
      {"challengeid": 7, "game": "holdem", "size": "micro", "goal": 3},
      {"challengeid": 3, "game": "holdem", "size": "micro", "goal": 1},
      {"challengeid": "9", "game": "tridora", "size": "low", "goal": 5}]})"));
  EXPECT_EQ(40u, m_table.GetPoints());
  EXPECT_EQ(1700000000u, m_table.GetResets());
  EXPECT_EQ(ToJson(ParseJson(R"({"challengeid": 3, "game": "holdem", "size": "micro", "goal": 1})")),
            Find("holdem", "micro"))
      << "the smaller id wins";
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CHALLENGES_UPDATED).size());

  m_table.ApplyChallenges(ParseJson(R"({"challenges": [
      {"challengeid": 7, "game": "holdem", "size": "micro", "goal": 3},
      {"challengeid": 9, "game": "tridora", "size": "low", "goal": 5}]})"));
  EXPECT_EQ(40u, m_table.GetPoints()) << "absent points are kept";
  EXPECT_EQ(ToJson(ParseJson(R"({"challengeid": 7, "game": "holdem", "size": "micro", "goal": 3})")),
            Find("holdem", "micro"))
      << "the discarded challenge 3 is gone, the others are kept as sent";
  EXPECT_EQ(ToJson(ParseJson(R"({"challengeid": 9, "game": "tridora", "size": "low", "goal": 5})")),
            Find("tridora", "low"));
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_CHALLENGES_UPDATED).size());
}

TEST_F(ChallengesTableTest, FindChallengeMatchesWholeStringsOnly) {
  m_table.ApplyChallenges(ParseJson(R"({"challenges": [
      {"challengeid": 1, "game": "holdem", "size": 5},
      {"challengeid": 3, "game": "Holdem", "size": "low"},
      {"challengeid": 4, "game": "holdem", "size": "lowest"}]})"));
  EXPECT_EQ(ToJson(ParseJson(R"({"challengeid": 1, "game": "holdem", "size": 5})")), Find("holdem", ""))
      << "a number reads as the empty string";
  EXPECT_EQ(ToJson(ParseJson(R"({"challengeid": 3, "game": "Holdem", "size": "low"})")), Find("Holdem", "low"));
  EXPECT_EQ("none", Find("holdem", "low"));
  EXPECT_EQ("none", Find("Holdem", "lo"));

  m_table.ApplyChallenges(ParseJson(R"({"challenges": [{"challengeid": 2, "game": "holdem"}]})"));
  EXPECT_EQ("none", Find("holdem", "")) << "a missing size never matches";
}

TEST_F(ChallengesTableTest, MalformedRepliesAndElementsAreIgnored) {
  m_table.ApplyChallenges(ParseJson(R"({"points": 5, "rewards": [1], "challenges": [
      {"challengeid": 1, "game": "a", "size": "b"}]})"));
  for (const char* payload :
       {R"({"points": 99, "rewards": [2]})", R"({"points": 99, "challenges": {}})", R"("challenges")"}) {
    m_table.ApplyChallenges(ParseJson(payload));
  }
  EXPECT_EQ(5u, m_table.GetPoints());
  EXPECT_EQ(1u, m_poster.Posted().size());
  EXPECT_NE("none", Find("a", "b"));

  m_table.ApplyChallenges(ParseJson(R"({"points": "many", "challenges": [
      {"challengeid": "x", "game": "c", "size": "d"}, 4, {"game": "e", "size": "f"},
      {"challengeid": 2, "game": "g", "size": "h"}]})"));
  EXPECT_EQ(5u, m_table.GetPoints()) << "non-numeric points keep the old ones";
  EXPECT_EQ("none", Find("c", "d"));
  EXPECT_EQ("none", Find("e", "f"));
  EXPECT_EQ("none", Find("a", "b"));
  EXPECT_NE("none", Find("g", "h"));
}

TEST_F(ChallengesTableTest, RewardsStayUntilAReplyCarriesNewOnesAndTheReplyIsLeftIntact) {
  const CTndVariant first = ParseJson(R"({"rewards": [{"r": 1}, {"r": 2}], "challenges": []})");
  const std::string before = ToJson(first);
  m_table.ApplyChallenges(first);
  EXPECT_EQ(before, ToJson(first)) << "the shared message is not changed";
  m_table.ApplyChallenges(ParseJson(R"({"challenges": []})"));
  m_table.Clear();
  TndVariantVector rewards;
  ASSERT_TRUE(m_table.GetRewards(rewards));
  ASSERT_EQ(2u, rewards.size());
  CTndVariant* reward = nullptr;
  ASSERT_TRUE(rewards[1]->TryGet("r", &reward));
  EXPECT_EQ(2, reward->ToInt32());

  m_table.ApplyChallenges(ParseJson(R"({"rewards": [], "challenges": []})"));
  ASSERT_TRUE(m_table.GetRewards(rewards));
  EXPECT_TRUE(rewards.empty());
}

TEST(ChallengesTableInStoreTest, TheStoreAppliesOkRepliesOfBothCommandsAndClearsAtDisconnection) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context());
  void* found = nullptr;
  ASSERT_TRUE(store.QueryTable(kChallengesTableGuid, &found));
  auto* challenges = static_cast<ITndPokerDBChallengesTable*>(found);
  auto send = [&](const char* tags, int points) {
    store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                    ServerMessage(std::string(R"({"tags": )") + tags + R"(, "payLoad": {"points": )" +
                                  std::to_string(points) + R"(, "challenges": []}})"));
  };
  auto applied = [&](size_t count) {
    return testing::WaitUntil(
        [&] { return harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_CHALLENGES_UPDATED).size() >= count; });
  };
  send(R"(["getchallenges", "error"])", 1);
  send(R"(["getchallenges", "ok"])", 2);
  ASSERT_TRUE(applied(1));
  EXPECT_EQ(2u, challenges->GetPoints());
  send(R"(["discardchallenge", "failed"])", 3);
  send(R"(["discardchallenge", "ok"])", 4);
  ASSERT_TRUE(applied(2));
  EXPECT_EQ(4u, challenges->GetPoints());
  EXPECT_EQ(2u, harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_CHALLENGES_UPDATED).size());

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(0u, challenges->GetPoints());
}

}  // namespace
}  // namespace tndpokerlib
