#include "foundation/defparser/def_numbers.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using tnddefparser::TndDefReadReal;

double ClassicStrtod(const char* text) {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text, nullptr, classic);
}

// Short decimals take a quicker path than longer or exponent forms; every form
// must give the very double the C library's conversion gives.
TEST(DefNumbersTest, ReadsRealsBitForBitAsTheCLibraryDoes) {
  const char* const texts[] = {"0.1",
                               "-12.75",
                               "0.25",
                               "187.25",
                               "123456789012345",
                               ".5",
                               "1.",
                               "-.5",
                               "0.000000000000001",
                               "99999999999999.9",
                               "-0.0",
                               "1234567890123456",
                               "0.3",
                               "9007199254740993.5",
                               "1.7976931348623157e308",
                               "2.5e-3",
                               "0x1.8",
                               "1e",
                               "1.2.3",
                               "00000000000000.1"};
  for (const char* text : texts) {
    double value = 0.0;
    ASSERT_TRUE(TndDefReadReal(text, value)) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(ClassicStrtod(text))) << text;
  }
}

TEST(DefNumbersTest, RefusesRealTextsWithoutANumber) {
  for (const char* text : {"", "-", ".", "-.", ".e"}) {
    double value = 0.0;
    EXPECT_FALSE(TndDefReadReal(text, value)) << text;
  }
}

}  // namespace
