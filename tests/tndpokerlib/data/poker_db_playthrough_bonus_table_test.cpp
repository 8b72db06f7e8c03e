#include "tndpokerlib/data/poker_db_playthrough_bonus_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

constexpr int64_t kNow = 1'700'000'000;

// One server bonus array: id, second number, name, steps, expires, current
// step, progress, status and four further numbers.
std::string Bonus(int id, const std::string& name, int64_t expires, const std::string& status,
                  const std::string& steps = "[[100, 5], [200, 10]]") {
  return "[" + std::to_string(id) + ", 2, \"" + name + "\", " + steps + ", " + std::to_string(expires) +
         ", 1, 150, \"" + status + "\", 8, 9, 10, 11]";
}

CTndVariant Bonuses(const std::vector<std::string>& bonuses) {
  std::string list;
  for (const std::string& bonus : bonuses) list += (list.empty() ? "" : ", ") + bonus;
  return ParseJson(R"({"bonuses": [)" + list + "]}");
}

class PlaythroughBonusTableTest : public ::testing::Test {
 protected:
  std::string ActiveName() {
    SPlaythroughBonusDBTableRecord record;
    record.name = "none";
    m_table.GetActiveBonus(record);
    return record.name.c_str();
  }

  CRecordingPoster m_poster;
  int64_t m_now = kNow;
  CTndPokerDBPlaythroughBonusTable m_table{&m_poster, [this] { return m_now; }};
};

TEST_F(PlaythroughBonusTableTest, AListIsStoredWhole) {
  m_table.ApplyBonuses(Bonuses({Bonus(7, "welcome", kNow + 60, "active")}), false);
  SPlaythroughBonusDBTableRecord record;
  ASSERT_TRUE(m_table.GetActiveBonus(record));
  EXPECT_EQ(7u, record.bonusId);
  EXPECT_EQ(2u, record.secondNumber);
  EXPECT_EQ("welcome", record.name);
  ASSERT_EQ(2u, record.steps.size());
  ASSERT_EQ(2u, record.steps[1]->Count());
  EXPECT_EQ(200, record.steps[1]->GetVector()[0]->ToInt32());
  EXPECT_EQ(10, record.steps[1]->GetVector()[1]->ToInt32());
  EXPECT_EQ(static_cast<uint64_t>(kNow + 60), record.expires);
  EXPECT_EQ(1u, record.currentStep);
  EXPECT_EQ(150, record.progress);
  EXPECT_EQ("active", record.status);
  EXPECT_EQ(8u, record.furtherNumbers[0]);
  EXPECT_EQ(10u, record.furtherNumbers[2]);
  EXPECT_EQ(11u, record.lastNumber);
  record.Reset();
  EXPECT_EQ(0u, record.bonusId);
  EXPECT_TRUE(record.name.empty());
  EXPECT_TRUE(record.steps.empty());
}

TEST_F(PlaythroughBonusTableTest, TheActiveBonusIsTheFirstUnexpiredOne) {
  m_table.ApplyBonuses(Bonuses({Bonus(1, "expired", kNow, "active"), Bonus(2, "pending", kNow + 99, "pending"),
                                Bonus(3, "first", kNow + 1, "active"), Bonus(4, "second", kNow + 99, "active"),
                                Bonus(5, "Active", kNow + 99, "Active")}),
                       false);
  EXPECT_EQ("first", ActiveName()) << "expiring at the server's now is expired";
  m_now = kNow + 1;
  EXPECT_EQ("second", ActiveName());
  m_now = kNow + 99;
  EXPECT_EQ("none", ActiveName());

  std::vector<SPlaythroughBonusDBTableRecord> pending;
  ASSERT_TRUE(m_table.GetPendingBonuses(pending));
  ASSERT_EQ(1u, pending.size());
  EXPECT_EQ(2u, pending[0].bonusId);
}

TEST_F(PlaythroughBonusTableTest, AFullListReplacesAndAnUpdateChangesOrAppends) {
  m_table.ApplyBonuses(Bonuses({Bonus(1, "one", kNow + 9, "pending"), Bonus(2, "two", kNow + 9, "pending")}), false);
  m_table.ApplyBonuses(Bonuses({Bonus(2, "two again", kNow + 9, "pending"),
                                Bonus(3, "three", kNow + 50, "pending", "[[100], [250, 1], []]")}),
                       true);
  std::vector<SPlaythroughBonusDBTableRecord> pending;
  ASSERT_TRUE(m_table.GetPendingBonuses(pending));
  ASSERT_EQ(3u, pending.size());
  EXPECT_EQ("one", pending[0].name);
  EXPECT_EQ("two again", pending[1].name) << "changed in place";
  EXPECT_EQ("three", pending[2].name);
  const std::vector<testing::SPosted> posts = m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED);
  ASSERT_EQ(2u, posts.size());
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, posts[0].data.GetType());
  ASSERT_EQ(CTndVariant::TYPE_VECTOR, posts[1].data.GetType());
  ASSERT_EQ(1u, posts[1].data.Count());
  EXPECT_EQ(ToJson(ParseJson(R"({"id": 3, "name": "three", "expires": 1700000050, "amount": 350})")),
            ToJson(*posts[1].data.GetVector()[0]));

  m_table.ApplyBonuses(Bonuses({}), false);
  EXPECT_TRUE(m_table.IsLoaded());
  pending.clear();
  EXPECT_FALSE(m_table.GetPendingBonuses(pending));
  EXPECT_EQ(CTndVariant::TYPE_EMPTY,
            m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED).back().data.GetType());
}

TEST_F(PlaythroughBonusTableTest, MalformedElementsGiveDefaultOrUnchangedRecords) {
  m_table.ApplyBonuses(ParseJson(R"({"other": []})"), false);
  EXPECT_FALSE(m_table.IsLoaded());
  EXPECT_TRUE(m_poster.Posted().empty());

  m_table.ApplyBonuses(
      ParseJson(R"({"bonuses": [[], 5, [1, 2, "short"], )" + Bonus(4, "four", kNow + 9, "pending") + "]}"), false);
  std::vector<SPlaythroughBonusDBTableRecord> pending;
  ASSERT_TRUE(m_table.GetPendingBonuses(pending));
  EXPECT_EQ(1u, pending.size()) << "the short array gave a default record";

  const std::string badId = R"(["x", 2, "bad", [], 1, 1, 1, "pending", 8, 9, 10, 11])";
  m_table.ApplyBonuses(ParseJson(R"({"bonuses": [[4, 2, "short"], )" + badId + "]}"), true);
  pending.clear();
  ASSERT_TRUE(m_table.GetPendingBonuses(pending));
  ASSERT_EQ(1u, pending.size()) << "a short update and a non-numeric id change and add nothing";
  EXPECT_EQ("four", pending[0].name);

  m_table.Clear();
  EXPECT_FALSE(m_table.IsLoaded());
  pending.clear();
  EXPECT_FALSE(m_table.GetPendingBonuses(pending));
}

TEST(PlaythroughBonusTableInStoreTest, ListsAndUpdatesReachTheTable) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context());
  void* found = nullptr;
  ASSERT_TRUE(store.QueryTable(kPlaythroughBonusTableGuid, &found));
  auto* bonuses = static_cast<ITndPokerDBPlaythroughBonusTable*>(found);
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["getbonuses", "ok"], "payLoad": {"bonuses": [)" +
                                Bonus(1, "one", 4'000'000'000, "pending") + "]}}"));
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["notify", "bonusupdate"], "payLoad": {"bonuses": [)" +
                                Bonus(2, "two", 4'000'000'000, "pending") + "]}}"));
  ASSERT_TRUE(testing::WaitUntil(
      [&] { return harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED).size() == 2; }));
  std::vector<SPlaythroughBonusDBTableRecord> pending;
  ASSERT_TRUE(bonuses->GetPendingBonuses(pending));
  ASSERT_EQ(2u, pending.size());
  EXPECT_EQ("two", pending[1].name);

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(bonuses->IsLoaded());
}

}  // namespace
}  // namespace tndpokerlib
