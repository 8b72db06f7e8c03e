#include "tndpokerlib/data/poker_db_loyalty_fr_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::ParseJson;
using testing::ServerMessage;

// A store holding only the session and the configuration the table reads.
class CSessionAndConfigStore : public ITndPokerAppDB {
 public:
  explicit CSessionAndConfigStore(const STndDataStoreContext& context) : config(this, context) {}

  bool QueryTable(const char* guid, void** out) override {
    const std::string name = guid;
    if (name == kPokerTokenDataTableGuid) {
      *out = static_cast<ITndPokerTokenData*>(&session);
      return true;
    }
    if (name == kAppConfigTableGuid) {
      *out = static_cast<ITndCommonDBAppConfigTable*>(&config);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  CTndPokerTokenData session;
  CTndCommonDBAppConfigTable config;
};

class LoyaltyFrTableTest : public ::testing::Test {
 protected:
  void SetUp() override { Login("newloyalty"); }

  void Login(const std::string& programme) {
    m_store.session.Parse(ParseJson(R"({"loyalty": ")" + programme + R"("})"));
  }

  std::unique_ptr<CTndPokerDBLoyaltyFrTable> MakeTable() {
    return std::make_unique<CTndPokerDBLoyaltyFrTable>(
        &m_store, m_harness.Context(), [this] { return ++m_requests, true; }, [this] { return m_now; });
  }

  std::vector<int32_t> PostedIds() {
    std::vector<int32_t> ids;
    for (const testing::SPosted& post : m_harness.poster.Posted()) ids.push_back(static_cast<int32_t>(post.id));
    return ids;
  }

  CDataStoreHarness m_harness;
  CSessionAndConfigStore m_store{m_harness.Context()};
  int64_t m_now = 1'700'000'000;
  int m_requests = 0;
  std::unique_ptr<CTndPokerDBLoyaltyFrTable> m_table = MakeTable();
};

TEST_F(LoyaltyFrTableTest, FirstReplySetsTheLevelSilentlyAndLaterChangesAreAnnounced) {
  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 3})"));
  EXPECT_EQ(3, m_table->GetLoyaltyLevel());
  EXPECT_EQ((std::vector<int32_t>{VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED}), PostedIds());

  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 4})"));
  ASSERT_EQ((std::vector<int32_t>{VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED, VRM_TNDPOKERLIB_DB_LOYALTY_LEVEL_UPDATED,
                                  VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED}),
            PostedIds());
  EXPECT_EQ(4, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_LOYALTY_LEVEL_UPDATED)[0].data.ToInt32());

  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 4})"));
  EXPECT_EQ(3u, m_harness.poster.Posted().size()) << "a reply changing nothing announces nothing";

  // Keys the table keeps no field of still change what the profile shows.
  for (const char* reply :
       {R"({"loyaltyLevel": 4, "rewards": {"loyaltyLevels": [{"levelUpPoints": 600}]}})",
        R"({"loyaltyLevel": 4, "rewards": {"loyaltyLevels": [{"levelUpPoints": 700}]}})",
        R"({"loyaltyLevel": 4, "rewards": {"loyaltyLevels": [{"levelUpPoints": 700}]}, "resets": 1700000000})"}) {
    SCOPED_TRACE(reply);
    const size_t before = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED).size();
    m_table->ApplyLoyalty(ParseJson(reply));
    EXPECT_EQ(before + 1, m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED).size());
  }
  m_table->ApplyLoyalty(ParseJson(
      R"({"loyaltyLevel": 4, "rewards": {"loyaltyLevels": [{"levelUpPoints": 700}]}, "resets": 1700000000})"));
  EXPECT_EQ(6u, m_harness.poster.Posted().size()) << "the same reply again announces nothing";

  CTndVariant data;
  ASSERT_TRUE(m_table->GetData(data));
  CTndVariant* level = nullptr;
  ASSERT_TRUE(data.TryGet("loyaltyLevel", &level));
  EXPECT_EQ(4, level->ToInt32());
}

TEST_F(LoyaltyFrTableTest, ReplyValuesAreConvertedAndStored) {
  struct SCase {
    const char* payload;
    int32_t retained;
    int32_t step;
    int64_t points;
    int64_t paidPoints;
  };
  const SCase cases[] = {
      {R"({"points": 10, "pointsValueMultiplier": 1.5})", 0, -1, 15, -1},
      {R"({"points": 0.99})", 0, -1, 0, -1},
      {R"({"points": "7", "paidPoints": 12345678901, "currentStep": 2, "loyaltyLevelRetained": 5})", 5, 2, 7,
       12345678901},
      {R"({"points": 1e30})", 0, -1, INT64_MAX, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.payload);
    m_table->Clear();
    m_table->ApplyLoyalty(ParseJson(c.payload));
    EXPECT_EQ(c.retained, m_table->GetLoyaltyLevelRetained());
    EXPECT_EQ(c.step, m_table->GetCurrentStep());
    EXPECT_EQ(c.points, m_table->GetPoints());
    EXPECT_EQ(c.paidPoints, m_table->GetPaidPoints());
  }
}

TEST_F(LoyaltyFrTableTest, AnotherProgrammeKeepsTheTableInert) {
  Login("challenges");
  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 3, "points": 5})"));
  m_table->Refresh(true);
  CTndVariant data("untouched");
  EXPECT_FALSE(m_table->IsEnabled());
  EXPECT_FALSE(m_table->GetData(data));
  EXPECT_EQ("untouched", data.ToString());
  EXPECT_EQ(0, m_table->GetLoyaltyLevel());
  EXPECT_EQ(0, m_requests);
  EXPECT_TRUE(m_harness.poster.Posted().empty());
}

TEST_F(LoyaltyFrTableTest, RequestsWithinTheIntervalCollapseIntoOneDeferredRequest) {
  m_table->Refresh(false);
  EXPECT_EQ(1, m_requests);
  m_now += 10;
  m_table->Refresh(false);
  m_table->Refresh(false);
  EXPECT_EQ(1, m_requests);
  m_harness.Advance(49'900);
  EXPECT_EQ(1, m_requests);
  m_harness.Advance(100);
  EXPECT_EQ(2, m_requests) << "one deferred request, 60 s after the first";
  m_harness.Advance(120'000);
  EXPECT_EQ(2, m_requests);

  m_table->Refresh(true);
  EXPECT_EQ(3, m_requests) << "a forced refresh goes at once";
}

TEST_F(LoyaltyFrTableTest, AReplyCancelsTheDeferredRequest) {
  m_table->Refresh(false);
  m_table->Refresh(false);
  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 1})"));
  m_harness.Advance(120'000);
  EXPECT_EQ(1, m_requests);
}

TEST_F(LoyaltyFrTableTest, TheConfiguredIntervalThrottlesAndNeverLoops) {
  struct SCase {
    const char* config;
    int64_t secondCallAfter;
    int requestsAtOnce;
    int64_t deferredAfterMs;  // 0: nothing is deferred
  };
  const SCase cases[] = {
      {R"({"loyaltyUpdateInterval": 5})", 2, 1, 3'000},
      {R"({"loyaltyUpdateInterval": 5})", 5, 2, 0},
      {R"({"loyaltyUpdateInterval": 0})", 0, 2, 0},
      {R"({"loyaltyUpdateInterval": -1})", 10, 1, 50'000},
      {R"({"other": 1})", 10, 1, 50'000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " after " + std::to_string(c.secondCallAfter));
    ASSERT_TRUE(m_store.config.Update(c.config));
    m_table = MakeTable();
    m_requests = 0;
    m_table->Refresh(false);
    m_now += c.secondCallAfter;
    m_table->Refresh(false);
    EXPECT_EQ(c.requestsAtOnce, m_requests);
    if (c.deferredAfterMs > 0) {
      m_harness.Advance(c.deferredAfterMs - 100);
      EXPECT_EQ(c.requestsAtOnce, m_requests);
      m_harness.Advance(100);
      EXPECT_EQ(c.requestsAtOnce + 1, m_requests);
    }
    m_harness.Advance(200'000);
    EXPECT_EQ(c.requestsAtOnce + (c.deferredAfterMs > 0 ? 1 : 0), m_requests);
  }
}

TEST_F(LoyaltyFrTableTest, ClearRestoresTheInitialStateAndCancelsTheDeferredRequest) {
  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 2, "points": 9, "currentStep": 1})"));
  m_now += 1;
  m_table->Refresh(false);
  m_table->Clear();
  m_harness.Advance(120'000);
  EXPECT_EQ(0, m_requests);
  EXPECT_EQ(0, m_table->GetLoyaltyLevel());
  EXPECT_EQ(-1, m_table->GetCurrentStep());
  EXPECT_EQ(-1, m_table->GetPoints());
  CTndVariant data;
  EXPECT_FALSE(m_table->GetData(data));

  m_table->ApplyLoyalty(ParseJson(R"({"loyaltyLevel": 5})"));
  EXPECT_TRUE(m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_LOYALTY_LEVEL_UPDATED).empty())
      << "the first reply after Clear is silent";
}

TEST_F(LoyaltyFrTableTest, ADeferredRequestOutlivingTheTableDoesNothing) {
  m_table->Refresh(false);
  m_table->Refresh(false);
  m_table.reset();
  m_harness.Advance(120'000);
  EXPECT_EQ(1, m_requests);
}

TEST(LoyaltyFrTableInStoreTest, TheStoreAppliesGetNewLoyaltyRepliesAndEmptiesTheTableAtDisconnection) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context());
  void* found = nullptr;
  ASSERT_TRUE(store.QueryTable(kLoyaltyFrTableGuid, &found));
  auto* loyalty = static_cast<ITndPokerDBLoyaltyFrTable*>(found);
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, ParseJson(R"({"loyalty": "newloyalty"})"));

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["getnewloyalty", "error"], "payLoad": {"loyaltyLevel": 6}})"));
  ASSERT_TRUE(harness.poster.WaitFor(
      [](const testing::SPosted& post) { return post.id == VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED; }));
  EXPECT_EQ(6, loyalty->GetLoyaltyLevel()) << "the reply's status is not examined";

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(0, loyalty->GetLoyaltyLevel());
  void* again = nullptr;
  ASSERT_TRUE(store.QueryTable(kLoyaltyFrTableGuid, &again));
  EXPECT_EQ(found, again);
}

}  // namespace
}  // namespace tndpokerlib
