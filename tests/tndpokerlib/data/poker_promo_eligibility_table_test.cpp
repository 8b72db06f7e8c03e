#include "tndpokerlib/data/poker_promo_eligibility_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/data_store_test_support.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

class PromoEligibilityTableTest : public ::testing::Test {
 protected:
  void Apply(const std::string& rules) { ASSERT_TRUE(m_table.ApplyRules(ParseJson(rules))); }

  CTndPokerPromoEligibilityTable m_table{0};
};

TEST_F(PromoEligibilityTableTest, KindsWithoutARuleAnswerTheNeutralValues) {
  const TTndString<char> kind = "bingopromo";
  EXPECT_TRUE(m_table.IsGameEligible(kind, 0, 5));
  EXPECT_TRUE(m_table.IsJurisdictionAllowed(kind, "DK"));
  EXPECT_TRUE(m_table.IsCountryAllowed(kind, "DK"));
  EXPECT_EQ(0u, m_table.GetStartTime(kind));
  EXPECT_EQ(0u, m_table.GetStopTime(kind));
  EXPECT_EQ(nullptr, m_table.GetRules(kind));
  EXPECT_EQ(1000, m_table.GetRulePriority(kind));
  EXPECT_EQ(0, m_table.GetDynamicActivationValue(kind));
  EXPECT_FALSE(m_table.IsMonetaryMarketsOnly(kind));
  EXPECT_FALSE(m_table.IsNonMonetaryMarketsOnly(kind));
  EXPECT_EQ("desktop", m_table.GetChannel());
}

TEST_F(PromoEligibilityTableTest, AllowListsWinOverExclusions) {
  Apply(R"({"a": {"jurisdictions": ["A"], "excluded": ["B"], "countries": ["dk"], "excludedcountries": ["se"]},
            "b": {"excluded": ["B"], "excludedcountries": ["se"]}})");
  EXPECT_TRUE(m_table.IsJurisdictionAllowed("a", "A"));
  EXPECT_FALSE(m_table.IsJurisdictionAllowed("a", "B"));
  EXPECT_FALSE(m_table.IsJurisdictionAllowed("a", "C"));
  EXPECT_FALSE(m_table.IsJurisdictionAllowed("a", "a")) << "byte-exact";
  EXPECT_TRUE(m_table.IsCountryAllowed("a", "dk"));
  EXPECT_FALSE(m_table.IsCountryAllowed("a", "no"));
  EXPECT_TRUE(m_table.IsJurisdictionAllowed("b", "C"));
  EXPECT_FALSE(m_table.IsJurisdictionAllowed("b", "B"));
  EXPECT_TRUE(m_table.IsCountryAllowed("b", "dk"));
  EXPECT_FALSE(m_table.IsCountryAllowed("b", "se"));
}

TEST_F(PromoEligibilityTableTest, GameEligibilityFollowsTheGameKindRows) {
  Apply(R"({"all": {"cg": {"all": true}},
            "none": {"cg": {"all": false}},
            "listed": {"jpsng": {"sngids": ["7", 8, "x"]}, "sng": {"sngids": 4}},
            "mobile": {"cg": {"all": true}, "channels": ["mobile"]},
            "anywhere": {"cg": {"all": true}, "channels": []},
            "desktop": {"cg": {"gameids": [3]}, "channels": [1, "desktop"]},
            "plain": "not an object"})");
  struct SCase {
    const char* kind;
    int32_t gameKind;
    int32_t gameId;
    bool eligible;
  } cases[] = {
      {"all", 0, 99, true},     {"all", 2, 1, false},    {"all", 1, 1, false},     {"all", -1, 1, true},
      {"none", 0, 1, false},    {"listed", 3, 7, true},  {"listed", 3, 8, true},   {"listed", 3, 9, false},
      {"listed", 3, 0, false},  {"listed", 2, 4, true},  {"mobile", 0, 1, false},  {"mobile", -1, 1, true},
      {"anywhere", 0, 1, true}, {"desktop", 0, 3, true}, {"desktop", 0, 4, false}, {"plain", 0, 1, false},
      {"plain", -1, 1, true},   {"unknown", 2, 1, true},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.eligible, m_table.IsGameEligible(c.kind, c.gameKind, c.gameId))
        << c.kind << " kind " << c.gameKind << " id " << c.gameId;
  EXPECT_TRUE(m_table.IsJurisdictionAllowed("plain", "DK")) << "a non-object rule allows everyone";
}

TEST_F(PromoEligibilityTableTest, ReadsTimesPriorityAndFlagsWithTheVariantConversions) {
  Apply(R"({"k": {"start": "1700000000", "stop": 1700086400, "priority": "7", "dynamicActivationValue": 3,
                  "monetaryMarketsOnly": "false", "nonMonetaryMarketsOnly": 1, "themeid": "x"},
            "one": {"dynamicActivationValue": 1, "priority": 2.9}})");
  EXPECT_EQ(1700000000u, m_table.GetStartTime("k"));
  EXPECT_EQ(1700086400u, m_table.GetStopTime("k"));
  EXPECT_EQ(7, m_table.GetRulePriority("k"));
  EXPECT_EQ(3, m_table.GetDynamicActivationValue("k"));
  EXPECT_FALSE(m_table.IsMonetaryMarketsOnly("k"));
  EXPECT_TRUE(m_table.IsNonMonetaryMarketsOnly("k"));
  ASSERT_NE(nullptr, m_table.GetRules("k"));
  EXPECT_TRUE(m_table.GetEntry("k")->HasKey("themeid")) << "the whole rule object is kept";
  EXPECT_EQ(0, m_table.GetDynamicActivationValue("one")) << "only 0, 2 and 3 are taken";
  EXPECT_EQ(2, m_table.GetRulePriority("one"));
}

TEST_F(PromoEligibilityTableTest, ALaterRuleReplacesAKindWholeAndKeepsTheOthers) {
  Apply(R"({"k": {"jurisdictions": ["A"], "start": 5, "priority": 3}, "other": {"priority": 9}})");
  Apply(R"({"k": {"stop": 10}})");
  EXPECT_TRUE(m_table.IsJurisdictionAllowed("k", "B")) << "the login rule's list is gone";
  EXPECT_EQ(0u, m_table.GetStartTime("k"));
  EXPECT_EQ(10u, m_table.GetStopTime("k"));
  EXPECT_EQ(1000, m_table.GetRulePriority("k"));
  EXPECT_EQ(9, m_table.GetRulePriority("other"));

  EXPECT_FALSE(m_table.ApplyRules(ParseJson(R"(["k"])")));
  EXPECT_FALSE(m_table.ApplyRules(CTndVariant()));
  EXPECT_EQ(9, m_table.GetRulePriority("other"));
  m_table.Clear();
  EXPECT_EQ(1000, m_table.GetRulePriority("other"));
}

TEST(PromoEligibilityChannelTest, TheDeviceKindGivesTheChannel) {
  for (const auto& [kind, channel] : {std::pair{0, "desktop"},
                                      {3, "mobile"},
                                      {4, "mobile"},
                                      {7, "mobile"},
                                      {5, "web"},
                                      {1, "desktop"},
                                      {6, "desktop"}})
    EXPECT_EQ(channel, CTndPokerPromoEligibilityTable(kind).GetChannel()) << kind;
}

}  // namespace
}  // namespace tndpokerlib
