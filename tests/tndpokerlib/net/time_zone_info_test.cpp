#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tndpokerlib/net/time_zone_info.h"

namespace tndpokerlib {
namespace {

struct SZoneCase {
  const char* zone;
  uint64_t instant;
  int offsetMinutes;
  const char* abbreviation;
};

void PrintTo(const SZoneCase& zoneCase, std::ostream* out) { *out << zoneCase.zone << " at " << zoneCase.instant; }

class TndGetTimeZoneInfoAtTest : public testing::TestWithParam<SZoneCase> {};

TEST_P(TndGetTimeZoneInfoAtTest, AnswersTheOffsetAndAbbreviationInEffect) {
  const SZoneCase& expected = GetParam();
  int offsetMinutes = 12345;
  TTndString<char> abbreviation = "unset";

  ASSERT_TRUE(TndGetTimeZoneInfoAt(expected.zone, expected.instant, offsetMinutes, abbreviation));

  EXPECT_EQ(offsetMinutes, expected.offsetMinutes);
  EXPECT_EQ(abbreviation, expected.abbreviation);
}

// Each pair is the last second before a daylight-saving change and the first after it.
INSTANTIATE_TEST_SUITE_P(
    DaylightSavingChanges, TndGetTimeZoneInfoAtTest,
    testing::Values(SZoneCase{"Europe/Paris", 1711846799, 60, "CET"},  // 2024-03-31 00:59:59 UTC
                    SZoneCase{"Europe/Paris", 1711846800, 120, "CEST"},
                    SZoneCase{"Europe/Paris", 1729990799, 120, "CEST"},  // 2024-10-27 00:59:59 UTC
                    SZoneCase{"Europe/Paris", 1729990800, 60, "CET"},
                    SZoneCase{"America/New_York", 1710053999, -300, "EST"},  // 2024-03-10 06:59:59 UTC
                    SZoneCase{"America/New_York", 1710054000, -240, "EDT"},
                    SZoneCase{"America/New_York", 1730613599, -240, "EDT"},  // 2024-11-03 05:59:59 UTC
                    SZoneCase{"America/New_York", 1730613600, -300, "EST"},
                    // France kept standard time the whole year until 1976.
                    SZoneCase{"Europe/Paris", 173404800, 60, "CET"},  // 1975-07-01
                    SZoneCase{"Europe/Paris", 236563200, 120, "CEST"}, SZoneCase{"America/New_York", 0, -300, "EST"}));

INSTANTIATE_TEST_SUITE_P(ZonesWithoutDaylightSaving, TndGetTimeZoneInfoAtTest,
                         testing::Values(SZoneCase{"Asia/Tokyo", 1719835200, 540, "JST"},
                                         SZoneCase{"Asia/Kolkata", 1704067200, 330, "IST"},
                                         SZoneCase{"UTC", 1719792000, 0, "UTC"}));

// Far past the files' transition tables, the zones' footer rules answer.
INSTANTIATE_TEST_SUITE_P(
    FarFutureThroughTheFooterRule, TndGetTimeZoneInfoAtTest,
    testing::Values(SZoneCase{"Europe/Paris", 4109878799, 60, "CET"},  // 2100-03-28 00:59:59 UTC
                    SZoneCase{"Europe/Paris", 4109878800, 120, "CEST"},
                    SZoneCase{"Europe/Paris", 4128627599, 120, "CEST"},  // 2100-10-31 00:59:59 UTC
                    SZoneCase{"Europe/Paris", 4128627600, 60, "CET"},
                    SZoneCase{"America/New_York", 5686009199, -300, "EST"},  // 2150-03-08 06:59:59 UTC
                    SZoneCase{"America/New_York", 5686009200, -240, "EDT"},
                    // Southern hemisphere: daylight saving spans the turn of the year.
                    SZoneCase{"Australia/Sydney", 4103654400, 660, "AEDT"},  // 2100-01-15
                    SZoneCase{"Australia/Sydney", 4110451199, 660, "AEDT"},  // 2100-04-03 15:59:59 UTC
                    SZoneCase{"Australia/Sydney", 4110451200, 600, "AEST"},
                    // Irish summer time is the standard time; winter is the saving period.
                    SZoneCase{"Europe/Dublin", 4103654400, 0, "GMT"},
                    SZoneCase{"Europe/Dublin", 4119292800, 60, "IST"}));

TEST(TndGetTimeZoneInfoAtFailureTest, RefusesUnknownZonesAndNamesOutsideTheDatabase) {
  for (const char* zone : {"Mars/Olympus_Mons", "", "Europe", "Europe//Paris", "/etc/localtime", "../../../etc/passwd",
                           "Europe/Paris/", "Europe/./Paris", "Europe/Paris\n"}) {
    int offsetMinutes = 77;
    TTndString<char> abbreviation = "kept";
    EXPECT_FALSE(TndGetTimeZoneInfoAt(zone, 1719792000, offsetMinutes, abbreviation)) << zone;
    EXPECT_EQ(offsetMinutes, 77) << zone;
    EXPECT_EQ(abbreviation, "kept") << zone;
  }
}

TEST(TndGetTimeZoneInfoAtFailureTest, LatestInstantStillAnswersTheFooterRule) {
  int offsetMinutes = 0;
  TTndString<char> abbreviation;
  ASSERT_TRUE(TndGetTimeZoneInfoAt("Europe/Paris", UINT64_MAX, offsetMinutes, abbreviation));
  EXPECT_TRUE(offsetMinutes == 60 || offsetMinutes == 120);
}

}  // namespace
}  // namespace tndpokerlib
