#include "tndpokerlib/data/poker_db_game_lab_data_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::ParseJson;
using testing::ServerMessage;

// A store holding only the configuration the table reads.
class CConfigOnlyStore : public ITndPokerAppDB {
 public:
  explicit CConfigOnlyStore(const STndDataStoreContext& context) : config(this, context) {}

  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != kAppConfigTableGuid) return false;
    *out = static_cast<ITndCommonDBAppConfigTable*>(&config);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  CTndCommonDBAppConfigTable config;
};

class GameLabDataTableTest : public ::testing::Test {
 protected:
  std::unique_ptr<CTndPokerDBGameLabDataTable> MakeTable() {
    return std::make_unique<CTndPokerDBGameLabDataTable>(
        &m_store, m_harness.Context(), [this] { return m_sent.push_back("available"), true; },
        [this](const TTndString<char>& name, int32_t level) {
          return m_sent.push_back(std::string(name.c_str()) + ":" + std::to_string(level)), true;
        },
        [this] { return m_now; });
  }

  void SetLoyaltyLevel(int32_t level) {
    m_table->ApplyLabData(ParseJson(R"({"loyaltyLevel": )" + std::to_string(level) + "}"), "labgetavailabledata");
  }

  CDataStoreHarness m_harness;
  CConfigOnlyStore m_store{m_harness.Context()};
  int64_t m_now = 1'700'000'000;
  std::vector<std::string> m_sent;
  std::unique_ptr<CTndPokerDBGameLabDataTable> m_table = MakeTable();
};

TEST_F(GameLabDataTableTest, CategoryNamesMapBothWays) {
  struct SCase {
    const char* name;
    int32_t category;
    int32_t subcategory;
  };
  const SCase cases[] = {{"schoolCashTexas", 1, 0}, {"schoolTriDora", 1, 1}, {"achievements", 2, 0},
                         {"hallOfFame", 3, 0},      {"triDoraStats", 4, 0},  {"mttStats", 5, 0},
                         {"lumora20", 6, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t category = -1;
    int32_t subcategory = -1;
    EXPECT_TRUE(m_table->ParseDataCategory(c.name, category, subcategory));
    EXPECT_EQ(c.category, category);
    EXPECT_EQ(c.subcategory, subcategory);
    TTndString<char> name;
    EXPECT_TRUE(m_table->GetDataCategoryName(c.category, c.subcategory, name));
    EXPECT_EQ(c.name, name);
  }
  TTndString<char> name;
  EXPECT_TRUE(m_table->GetDataCategoryName(2, 7, name)) << "any subcategory of the achievements";
  EXPECT_EQ("achievements", name);
  for (const char* unknown : {"", "SchoolCashTexas", "achievements "}) {
    int32_t category = -1;
    int32_t subcategory = -1;
    EXPECT_FALSE(m_table->ParseDataCategory(unknown, category, subcategory)) << unknown;
    EXPECT_EQ(0, category);
    EXPECT_EQ(0, subcategory);
  }
  TTndString<char> kept("kept");
  EXPECT_TRUE(m_table->GetDataCategoryName(1, 2, kept));
  EXPECT_EQ("kept", kept);
  TTndString<char> empty;
  EXPECT_FALSE(m_table->GetDataCategoryName(9, 0, empty));
}

TEST_F(GameLabDataTableTest, RequestsDependOnTheLoyaltyLevel) {
  struct SCase {
    int32_t loyaltyLevel;
    int32_t category, subcategory, level;
    std::vector<std::string> sent;
  };
  const SCase cases[] = {
      {0, 2, 0, 3, {"achievements:3"}},
      {2, 2, 0, 3, {}},
      {3, 2, 0, 3, {"achievements:3"}},
      {0, 1, 1, 1, {"schoolTriDora:1"}},
      {0, 0, 0, 0, {"available"}},
      {0, 1, 0, 0, {}},
      {0, 9, 0, 1, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.loyaltyLevel) + " / " + std::to_string(c.category) + "," +
                 std::to_string(c.subcategory) + "," + std::to_string(c.level));
    m_table = MakeTable();
    SetLoyaltyLevel(c.loyaltyLevel);
    m_sent.clear();
    m_table->RequestData(c.category, c.subcategory, c.level);
    EXPECT_EQ(c.sent, m_sent);
  }
}

TEST_F(GameLabDataTableTest, RepeatedRequestsCollapseIntoOneDeferredRequestPerKey) {
  m_table->RequestData(0, 0, 0);
  m_table->RequestData(2, 0, 1);
  m_now += 10;
  m_table->RequestData(0, 0, 0);
  m_table->RequestData(0, 0, 0);
  m_now += 20;
  m_table->RequestData(2, 0, 1);
  EXPECT_EQ((std::vector<std::string>{"available", "achievements:1"}), m_sent);
  m_harness.Advance(49'900);
  EXPECT_EQ(2u, m_sent.size());
  m_now += 30;
  m_harness.Advance(100);
  EXPECT_EQ((std::vector<std::string>{"available", "achievements:1", "available", "achievements:1"}), m_sent)
      << "both keys are due 60 s after their first request";
  m_now += 200;
  m_harness.Advance(200'000);
  EXPECT_EQ(4u, m_sent.size());
}

TEST_F(GameLabDataTableTest, AKeyDueLaterIsSentByALaterRefresh) {
  m_table->RequestData(0, 0, 0);
  m_now += 30;
  m_table->RequestData(2, 0, 1);
  m_now += 10;
  m_table->RequestData(0, 0, 0);
  m_table->RequestData(2, 0, 1);
  m_now += 20;
  m_harness.Advance(20'000);
  EXPECT_EQ((std::vector<std::string>{"available", "achievements:1", "available"}), m_sent);
  m_now += 30;
  m_harness.Advance(30'000);
  EXPECT_EQ((std::vector<std::string>{"available", "achievements:1", "available", "achievements:1"}), m_sent);
}

TEST_F(GameLabDataTableTest, TheConfiguredIntervalThrottlesAndNeverLoops) {
  struct SCase {
    const char* config;
    int64_t secondCallAfter;
    size_t sentAtOnce;
    int64_t deferredAfterMs;  // 0: nothing is deferred
  };
  const SCase cases[] = {
      {R"({"gameLabUpdateInterval": 5})", 2, 1, 3'000},
      {R"({"gameLabUpdateInterval": 5})", 5, 2, 0},
      {R"({"gameLabUpdateInterval": 0})", 0, 2, 0},
      {R"({"gameLabUpdateInterval": -3})", 10, 1, 50'000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " after " + std::to_string(c.secondCallAfter));
    ASSERT_TRUE(m_store.config.Update(c.config));
    m_table = MakeTable();
    m_sent.clear();
    m_table->RequestData(0, 0, 0);
    m_now += c.secondCallAfter;
    m_table->RequestData(0, 0, 0);
    EXPECT_EQ(c.sentAtOnce, m_sent.size());
    if (c.deferredAfterMs > 0) {
      m_harness.Advance(c.deferredAfterMs - 100);
      EXPECT_EQ(c.sentAtOnce, m_sent.size());
      m_now += c.deferredAfterMs / 1000;
      m_harness.Advance(100);
      EXPECT_EQ(c.sentAtOnce + 1, m_sent.size());
    }
    m_harness.Advance(200'000);
    EXPECT_EQ(c.sentAtOnce + (c.deferredAfterMs > 0 ? 1 : 0), m_sent.size());
  }
}

TEST_F(GameLabDataTableTest, RepliesStoreSectionDataAndTheLoyaltyLevel) {
  m_table->ApplyLabData(ParseJson(R"({"dataCategory": "schoolTriDora", "level": 2, "data": {"done": 4}})"),
                        "labgetdata");
  ASSERT_EQ(1u, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED).size());
  TndVariantPtr stored = m_table->GetData(1, 1, 2);
  ASSERT_NE(nullptr, stored);
  CTndVariant* done = nullptr;
  ASSERT_TRUE(stored->TryGet("done", &done));
  EXPECT_EQ(4, done->ToInt32());
  EXPECT_EQ(stored.get(), m_table->GetData(1, 1, 2).get()) << "the stored variant itself";
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, m_table->GetData(1, 0, 2)->GetType());

  for (const char* ignored :
       {R"({"dataCategory": "schoolTriDora", "level": 2})", R"({"dataCategory": "nope", "level": 2, "data": 1})",
        R"({"dataCategory": 5, "level": 2, "data": 1})", R"({"dataCategory": "mttStats", "data": 1})"}) {
    m_table->ApplyLabData(ParseJson(ignored), "labgetdata");
  }
  m_table->ApplyLabData(ParseJson(R"({"dataCategory": "mttStats", "level": 1, "data": 1})"), "other");
  m_table->ApplyLabData(ParseJson(R"({"dataCategory": "mttStats", "level": 1, "data": 1})"), "");
  EXPECT_EQ(1u, m_harness.poster.Posted().size());
  EXPECT_EQ(stored.get(), m_table->GetData(1, 1, 2).get());

  SetLoyaltyLevel(3);
  SetLoyaltyLevel(3);
  ASSERT_EQ(1u, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED).size())
      << "a repeated level posts nothing";
  EXPECT_EQ(3, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED)[0].data.ToInt32());
  EXPECT_EQ(3, m_table->GetLoyaltyLevel());
}

TEST_F(GameLabDataTableTest, ClearEmptiesTheTableAndCancelsTheRefresh) {
  SetLoyaltyLevel(4);
  m_table->ApplyLabData(ParseJson(R"({"dataCategory": "lumora20", "level": 1, "data": [1]})"), "labgetdata");
  m_table->RequestData(0, 0, 0);
  m_table->RequestData(0, 0, 0);
  m_table->Clear();
  m_now += 100;
  m_harness.Advance(100'000);
  EXPECT_EQ((std::vector<std::string>{"available"}), m_sent);
  EXPECT_EQ(0, m_table->GetLoyaltyLevel());
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, m_table->GetData(6, 0, 1)->GetType());
  m_table->RequestData(0, 0, 0);
  EXPECT_EQ(2u, m_sent.size()) << "the request times went with the clear";

  m_table->RequestData(0, 0, 0);
  m_table.reset();
  m_now += 100;
  m_harness.Advance(100'000);
  EXPECT_EQ(2u, m_sent.size());
}

TEST(GameLabDataTableInStoreTest, TheStoreAppliesOkLabRepliesOnly) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context());
  void* found = nullptr;
  ASSERT_TRUE(store.QueryTable(kGameLabDataTableGuid, &found));
  auto* lab = static_cast<ITndPokerDBGameLabDataTable*>(found);

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["labgetavailabledata", "error"], "payLoad": {"loyaltyLevel": 9}})"));
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["labgetavailabledata", "ok"], "payLoad": {"loyaltyLevel": 2}})"));
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(R"({"tags": ["labgetdata", "ok"],
      "payLoad": {"dataCategory": "hallOfFame", "level": 1, "data": "fame"}})"));
  ASSERT_TRUE(harness.poster.WaitFor(
      [](const testing::SPosted& post) { return post.id == VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED; }));
  ASSERT_EQ(1u, harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED).size());
  EXPECT_EQ(2, harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED)[0].data.ToInt32());
  EXPECT_EQ("fame", lab->GetData(3, 0, 1)->ToString());

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(0, lab->GetLoyaltyLevel());
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, lab->GetData(3, 0, 1)->GetType());
}

}  // namespace
}  // namespace tndpokerlib
