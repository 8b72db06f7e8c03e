#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tndpokerlib/net/posix_tz_rule.h"

namespace tndpokerlib {
namespace {

struct SRuleCase {
  const char* rule;
  int64_t instant;
  int32_t offsetSeconds;
  const char* abbreviation;
};

void PrintTo(const SRuleCase& ruleCase, std::ostream* out) {
  *out << '"' << ruleCase.rule << "\" at " << ruleCase.instant;
}

class CTndPosixTzRuleEvaluateTest : public testing::TestWithParam<SRuleCase> {};

TEST_P(CTndPosixTzRuleEvaluateTest, AnswersTheTimeInEffect) {
  const SRuleCase& expected = GetParam();
  CTndPosixTzRule rule;
  ASSERT_TRUE(rule.Parse(expected.rule));
  int32_t offsetSeconds = 0;
  std::string abbreviation;

  rule.Evaluate(expected.instant, offsetSeconds, abbreviation);

  EXPECT_EQ(offsetSeconds, expected.offsetSeconds);
  EXPECT_EQ(abbreviation, expected.abbreviation);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CTndPosixTzRuleEvaluateTest,
    testing::Values(
        // Quoted names and offsets with minutes.
        SRuleCase{"<+0530>-5:30", 1719792000, 19800, "+0530"}, SRuleCase{"<-03>3", 1719792000, -10800, "-03"},
        // Without dates the daylight period is the United States' one, an hour ahead.
        SRuleCase{"EST5EDT", 1909094400, -14400, "EDT"},  // 2030-07-01
        SRuleCase{"EST5EDT", 1893456000, -18000, "EST"},  // 2030-01-01
        // Daylight saving all year: from January 1st 00:00 to 25:00 on December 31st.
        SRuleCase{"EST5EDT,0/0,J365/25", 1893456000, -14400, "EDT"},
        SRuleCase{"EST5EDT,0/0,J365/25", 1924988400, -14400, "EDT"},  // 2030-12-31 23:00
        // 2024-02-29 12:00: "J60" (February 29th never counted) is March 1st,
        // zero-based day 59 is February 29th.
        SRuleCase{"STD0DST,J60/0,J300/0", 1709208000, 0, "STD"},
        SRuleCase{"STD0DST,59/0,300/0", 1709208000, 3600, "DST"},
        // Week 5 is the last such weekday of the month: March 2024 has five Sundays, the 31st last.
        SRuleCase{"CET-1CEST,M3.5.0,M10.5.0/3", 1711846799, 3600, "CET"},
        SRuleCase{"CET-1CEST,M3.5.0,M10.5.0/3", 1711846800, 7200, "CEST"},
        // A transition time outside the day: 2024-03-09 at -1:00 is 2024-03-08 23:00.
        SRuleCase{"STD0DST,M3.2.6/-1,M11.1.0", 1709938799, 0, "STD"},
        SRuleCase{"STD0DST,M3.2.6/-1,M11.1.0", 1709938800, 3600, "DST"}));

TEST(CTndPosixTzRuleParseTest, RefusesTextThatIsNotAWholeRule) {
  for (const char* text : {"", "AB1", "CET", "CET-1CEST,M3.5.0", "CET-25", "CET-1CEST,M13.1.0,M10.5.0",
                           "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J100",
                           "CET-1CEST,366,10", "CET-1 ", "<AB>1", "<+05", "CET-1:60", "CET-1CEST,M3.5.0/168,M10.5.0",
                           // Summer time an hour ahead of 24 hours east: 25 hours, past any offset.
                           "JZJ-24JDJ", "XST-24XDT,M3.2.0,M11.1.0"}) {
    CTndPosixTzRule rule;
    ASSERT_TRUE(rule.Parse("UTC0"));
    EXPECT_FALSE(rule.Parse(text)) << '"' << text << '"';
    int32_t offsetSeconds = -1;
    std::string abbreviation;
    rule.Evaluate(0, offsetSeconds, abbreviation);
    EXPECT_EQ(abbreviation, "UTC") << "a refused text changed the rule: " << text;
  }
}

}  // namespace
}  // namespace tndpokerlib
