#include "foundation/parameter_set.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> Pairs(const CTndParameterSet& set) {
  return {set.GetParameters().begin(), set.GetParameters().end()};
}

TEST(TndParameterSet, KeepsNamesInByteOrderNotInsertionOrder) {
  CTndParameterSet set;
  EXPECT_TRUE(set.Add("b", "2"));
  EXPECT_TRUE(set.Add("\xC3\xA9", "high byte"));
  EXPECT_TRUE(set.Add("ab", "3"));
  EXPECT_TRUE(set.Add("a", ""));
  EXPECT_TRUE(set.Add("B", "upper"));
  const std::vector<std::pair<std::string, std::string>> expected{
      {"B", "upper"}, {"a", ""}, {"ab", "3"}, {"b", "2"}, {"\xC3\xA9", "high byte"}};
  EXPECT_EQ(Pairs(set), expected);
}

TEST(TndParameterSet, SecondAddOfANameKeepsTheFirstValue) {
  CTndParameterSet set;
  EXPECT_TRUE(set.Add("clientid", "first"));
  EXPECT_FALSE(set.Add("clientid", "second"));
  EXPECT_TRUE(set.Add("clientid", 5));
  EXPECT_TRUE(set.Add("channel", 7));
  EXPECT_TRUE(set.Add("channel", 8));
  EXPECT_FALSE(set.Add("channel", "text"));
  const std::vector<std::pair<std::string, std::string>> expected{{"channel", "7"}, {"clientid", "first"}};
  EXPECT_EQ(Pairs(set), expected);
}

TEST(TndParameterSet, RefusesTheEmptyName) {
  CTndParameterSet set;
  EXPECT_FALSE(set.Add("", "value"));
  EXPECT_FALSE(set.Add("", 1));
  EXPECT_TRUE(set.GetParameters().empty());
}

TEST(TndParameterSet, WritesIntegersInPlainDecimal) {
  const std::pair<int32_t, const char*> cases[] = {
      {323, "323"}, {0, "0"}, {-5, "-5"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}, {1000000, "1000000"}};
  for (const auto& [value, text] : cases) {
    CTndParameterSet set;
    ASSERT_TRUE(set.Add("n", value));
    EXPECT_EQ(set.GetParameters().at("n"), text) << value;
  }
}

}  // namespace
