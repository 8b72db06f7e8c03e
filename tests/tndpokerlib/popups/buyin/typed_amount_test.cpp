#include "tndpokerlib/popups/buyin/typed_amount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tndpokerlib {
namespace {

struct STypedCase {
  const char* text;
  bool number;
  int64_t cents;
};

// Exact cents whatever the locale; a third fraction digit is dropped, not
// rounded; what is not a number is reported so (the popup counts it as 0).
const STypedCase kTypedCases[] = {
    {"12,5", true, 1250},
    {"12.5", true, 1250},
    {"1,15", true, 115},  // a float reading gives 114
    {"0,07", true, 7},
    {"100", true, 10000},
    {"12,999", true, 1299},
    {"  7,", true, 700},
    {",5", true, 50},
    {"-3", true, -300},
    {"1e30", true, 100},  // no exponents: the leading number is 1
    {"12,5abc", true, 1250},
    {"99999999999999999999", true, std::numeric_limits<int64_t>::max()},
    {"92233720368547758,07", true, std::numeric_limits<int64_t>::max()},
    {"-99999999999999999999", true, std::numeric_limits<int64_t>::min()},
    {"", false, 0},
    {"abc", false, 0},
    {"-", false, 0},
    {",", false, 0},
};

TEST(TypedAmountTest, ReadsTheLeadingNumberExactlyInCents) {
  for (const STypedCase& c : kTypedCases) {
    int64_t cents = -1;
    EXPECT_EQ(TndParseTypedAmount(c.text, cents), c.number) << c.text;
    EXPECT_EQ(cents, c.cents) << c.text;
  }
}

TEST(TypedAmountTest, PlainAmountShowsCentsOnlyWhenThereAreSome) {
  EXPECT_EQ(TndFormatPlainAmount(1250), "12.50");
  EXPECT_EQ(TndFormatPlainAmount(1200), "12");
  EXPECT_EQ(TndFormatPlainAmount(7), "0.07");
  // Beyond a float's 24 bits of cents every cent still shows.
  EXPECT_EQ(TndFormatPlainAmount(1677721701), "16777217.01");
  EXPECT_EQ(TndFormatPlainAmount(std::numeric_limits<int64_t>::min()), "-92233720368547758.08");
}

}  // namespace
}  // namespace tndpokerlib
