#include "tndpokerlib/data/poker_db_promotion_base_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/promotion_test_support.h"

namespace tndpokerlib {
namespace {

using testing::AtServerTime;
using testing::CPromotionStore;

// The base with the period setters a concrete table uses.
class CTimedPromotionTable : public CTndPokerDBPromotionBaseTable {
 public:
  using CTndPokerDBPromotionBaseTable::CTndPokerDBPromotionBaseTable;
  void SetPeriod(uint64_t start, uint64_t end) {
    SetStartTime(start);
    SetEndTime(end);
  }
};

class PromotionBaseTableTest : public ::testing::Test {
 protected:
  void SetUp() override { m_table.SetKind("besthand"); }

  bool RunningAt(int64_t serverNow) {
    bool running = false;
    AtServerTime(serverNow, [&] { running = m_table.IsRunning(); });
    return running;
  }

  CPromotionStore m_store;
  CTimedPromotionTable m_table{&m_store, nullptr};
};

TEST_F(PromotionBaseTableTest, RunsInTheHalfOpenPeriodOfServerTime) {
  m_store.Login(R"({"jurisdiction": "DK", "promoeligibility": {"besthand": {"start": 100, "stop": 200}}})");
  EXPECT_FALSE(RunningAt(99));
  EXPECT_TRUE(RunningAt(100));
  EXPECT_TRUE(RunningAt(199));
  EXPECT_FALSE(RunningAt(200));
  EXPECT_EQ(200u, m_table.GetEndTime());
}

TEST_F(PromotionBaseTableTest, TheRuleTimesReplaceTheTablesOwnOnlyWhenNonZero) {
  m_store.Login(R"({"promoeligibility": {"besthand": {"stop": 500}}})");
  m_table.SetPeriod(100, 300);
  EXPECT_TRUE(RunningAt(400));
  EXPECT_EQ(500u, m_table.GetEndTime());

  CTimedPromotionTable startOnly(&m_store, nullptr);
  startOnly.SetKind("other");
  startOnly.SetPeriod(100, 0);
  bool running = true;
  AtServerTime(150, [&] { running = startOnly.IsRunning(); });
  EXPECT_FALSE(running) << "a known start without an end never runs";
}

TEST_F(PromotionBaseTableTest, TheVerdictTakesJurisdictionThenCountryOncePerLoadedPeriod) {
  m_store.Login(R"({"jurisdiction": "DK", "country": "SE",
      "promoeligibility": {"besthand": {"start": 100, "stop": 200, "excludedcountries": ["SE"]}}})");
  EXPECT_FALSE(RunningAt(150)) << "refused by country";

  m_store.eligibility.ApplyRules(testing::ParseJson(R"({"besthand": {"start": 100, "stop": 200}})"));
  EXPECT_FALSE(RunningAt(150)) << "the verdict stays until the next Reset";
  EXPECT_EQ(0, m_table.Reset());
  EXPECT_TRUE(RunningAt(150));
}

TEST_F(PromotionBaseTableTest, MissingTablesDecideEligibility) {
  m_store.withEligibility = false;
  CTimedPromotionTable noRules(&m_store, nullptr);
  noRules.SetKind("besthand");
  noRules.SetPeriod(100, 200);
  bool running = false;
  AtServerTime(150, [&] { running = noRules.IsRunning(); });
  EXPECT_TRUE(running) << "without an eligibility table the kind is eligible";

  m_store.withSession = false;
  CTimedPromotionTable noSession(&m_store, nullptr);
  noSession.SetKind("besthand");
  noSession.SetPeriod(100, 200);
  AtServerTime(150, [&] { running = noSession.IsRunning(); });
  EXPECT_FALSE(running) << "without a session the eligibility never loads";
}

TEST_F(PromotionBaseTableTest, PriorityComesFromPromoPriorityAndIsAskedAgainWhileUnread) {
  EXPECT_EQ(1000, m_table.GetPriority());
  m_store.Login(R"({"tokendata": {"promopriority": {"besthand": "3", "prizedrop": 1000}}})");
  EXPECT_EQ(3, m_table.GetPriority()) << "a later lookup finds what the login brought";
  m_store.Login(R"({"tokendata": {"promopriority": {"besthand": 8}}})");
  EXPECT_EQ(3, m_table.GetPriority()) << "read once";
  m_table.Reset();
  EXPECT_EQ("besthand", m_table.GetKind());
  EXPECT_EQ(8, m_table.GetPriority());

  CTimedPromotionTable prizeDrop(&m_store, nullptr);
  prizeDrop.SetKind("prizedrop");
  m_store.Login(R"({"tokendata": {"promopriority": {"prizedrop": 1000}}})");
  EXPECT_EQ(1000, prizeDrop.GetPriority());
  m_store.Login(R"({"tokendata": {"promopriority": {"prizedrop": 4}}})");
  EXPECT_EQ(4, prizeDrop.GetPriority()) << "1000 read from the session counts as not read";
  m_store.Login(R"({"tokendata": {"promopriority": [1]}})");
  prizeDrop.Reset();
  EXPECT_EQ(1000, prizeDrop.GetPriority());
}

TEST_F(PromotionBaseTableTest, ProgressStartsUnsetAndResetKeepsIt) {
  EXPECT_EQ(-1, m_table.GetProgress().done);
  EXPECT_EQ(-1, m_table.GetProgress().total);
  m_table.SetPeriod(5, 10);
  m_table.Reset();
  EXPECT_EQ(0u, m_table.GetEndTime());
  EXPECT_EQ(-1, m_table.GetProgress().done);
}

}  // namespace
}  // namespace tndpokerlib
