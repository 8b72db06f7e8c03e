#include <gtest/gtest.h>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

class BalanceTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED);
  }

  std::string LastDetails() {
    const auto posts = m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED);
    return posts.empty() ? "<none>" : ToJson(posts.back().data);
  }

  CRecordingPoster m_poster;
  CTndPokerDBBalanceTable m_table{&m_poster};
};

TEST_F(BalanceTableTest, GettersBeforeAnyPush) {
  EXPECT_EQ("", m_table.GetCurrency());
  EXPECT_EQ(0, m_table.GetEurAmount());
  EXPECT_EQ(0, m_table.GetNativeAmount());
  EXPECT_EQ(0.0f, m_table.GetCurrencyRate());
  EXPECT_EQ(-1, m_table.GetOdAmount());
  EXPECT_EQ(0, m_table.GetBonusPoints());
}

TEST_F(BalanceTableTest, BalancePushReplacesTheWholeMap) {
  m_table.ApplyBalance(ParseJson(
      R"({"balance": {"currency": "GBP", "eur": "1234", "native": 1000.9, "currencyrate": "0.85", "odamount": 0}})"));
  EXPECT_EQ("GBP", m_table.GetCurrency());
  EXPECT_EQ(1234, m_table.GetEurAmount());
  EXPECT_EQ(1000, m_table.GetNativeAmount());
  EXPECT_FLOAT_EQ(0.85f, m_table.GetCurrencyRate());
  EXPECT_EQ(0, m_table.GetOdAmount());
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BALANCE_UPDATED).size());

  m_table.ApplyBalance(ParseJson(R"({"balance": {"eur": {"x": 1}, "currency": 5}})"));
  EXPECT_EQ("", m_table.GetCurrency());
  EXPECT_EQ(0, m_table.GetEurAmount());
  EXPECT_EQ(0, m_table.GetNativeAmount()) << "members missing from a push are gone";
  EXPECT_EQ(-1, m_table.GetOdAmount());

  m_table.ApplyBalance(ParseJson(R"({"amount": 5})"));
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BALANCE_UPDATED).size())
      << "a payLoad without balance changes nothing";
}

TEST_F(BalanceTableTest, PointsDetailsOnlyWhenTheyRiseAfterTheFirstPush) {
  struct SCase {
    const char* points;
    int64_t stored;
    const char* details;
  };
  const SCase cases[] = {
      {"100", 100, ""},
      {"150", 150, R"({"amount":150,"amountCredited":50})"},
      {"120", 120, ""},
      {"120", 120, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.points);
    m_table.ApplyBonusPoints(ParseJson(std::string(R"({"balance": )") + c.points + "}"));
    EXPECT_EQ(c.stored, m_table.GetBonusPoints());
    EXPECT_EQ(c.details, LastDetails());
  }
  m_table.Clear();
  EXPECT_EQ(0, m_table.GetBonusPoints());
  m_table.ApplyBonusPoints(ParseJson(R"({"balance": 500})"));
  EXPECT_EQ("", LastDetails()) << "the first push after Clear carries nothing";
}

}  // namespace
}  // namespace tndpokerlib
