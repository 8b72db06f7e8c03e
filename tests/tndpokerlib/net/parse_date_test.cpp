#include <gtest/gtest.h>

#include <cstdint>

#include "tndpokerlib/net/parse_date.h"

namespace tndpokerlib {
namespace {

struct SDateCase {
  const char* text;
  int hour;
  int minute;
  int second;
  uint64_t seconds;
};

void PrintTo(const SDateCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" " << c.hour << ':' << c.minute << ':' << c.second;
}

class TndParseDateTest : public testing::TestWithParam<SDateCase> {};

TEST_P(TndParseDateTest, ReadsTheDateAsUtc) {
  const SDateCase& expected = GetParam();
  EXPECT_EQ(TndParseDate(expected.text, expected.hour, expected.minute, expected.second), expected.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, TndParseDateTest,
    testing::Values(SDateCase{"2024-05-01", 0, 0, 0, 1714521600}, SDateCase{"2024-05-01", 23, 59, 59, 1714607999},
                    SDateCase{"1970-01-01", 0, 0, 0, 0},
                    // Parts are read as atoi reads them.
                    SDateCase{" 2024-05-01", 0, 0, 0, 1714521600}, SDateCase{"2024-5-1x", 0, 0, 0, 1714521600},
                    SDateCase{"2024-+5-01", 0, 0, 0, 1714521600},
                    // Fields out of range roll over.
                    SDateCase{"2024-13-01", 0, 0, 0, 1735689600}, SDateCase{"2024-02-30", 0, 0, 0, 1709251200},
                    SDateCase{"2024-05-01", 24, 0, 0, 1714608000}, SDateCase{"2024-05-02", -1, 59, 59, 1714607999},
                    SDateCase{"9999-12-31", 0, 0, 0, 253402214400}));

INSTANTIATE_TEST_SUITE_P(Failures, TndParseDateTest,
                         testing::Values(SDateCase{"2024-05", 0, 0, 0, kTndParseDateFailed},
                                         SDateCase{"2024-05-01-02", 0, 0, 0, kTndParseDateFailed},
                                         SDateCase{"", 0, 0, 0, kTndParseDateFailed},
                                         SDateCase{"2024/05/01", 0, 0, 0, kTndParseDateFailed},
                                         // Before 1970, the last second of 1969 included.
                                         SDateCase{"1969-12-31", 23, 59, 59, kTndParseDateFailed},
                                         SDateCase{"abc-def-ghi", 0, 0, 0, kTndParseDateFailed},
                                         // After the year 9999, also through a month that rolls over.
                                         SDateCase{"10000-01-01", 0, 0, 0, kTndParseDateFailed},
                                         SDateCase{"9999-13-01", 0, 0, 0, kTndParseDateFailed},
                                         SDateCase{"99999999999999999999-1-1", 0, 0, 0, kTndParseDateFailed},
                                         SDateCase{"2024-99999999999999999999-1", 0, 0, 0, kTndParseDateFailed}));

}  // namespace
}  // namespace tndpokerlib
