#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/server_clock.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "platform/clock.h"
#include "tndpokerlib/net/format_duration.h"

namespace tndpokerlib {
namespace {

struct SDurationCase {
  uint64_t seconds;
  bool clockForm;
  bool shortForm;
  const char* text;
};

void PrintTo(const SDurationCase& c, std::ostream* out) {
  *out << c.seconds << "s clock=" << c.clockForm << " short=" << c.shortForm;
}

class TndFormatDurationTest : public testing::TestWithParam<SDurationCase> {};

TEST_P(TndFormatDurationTest, FormatsWithTheBuiltInUnitsWithoutALocalizer) {
  const SDurationCase& expected = GetParam();
  TTndString<char> out = "old";
  EXPECT_EQ(TndFormatDuration(out, expected.seconds, expected.clockForm, expected.shortForm), expected.text);
  EXPECT_EQ(out, expected.text);
  EXPECT_EQ(TndFormatDuration(expected.seconds, expected.clockForm, expected.shortForm), expected.text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TndFormatDurationTest,
    testing::Values(SDurationCase{0, false, false, "0min"}, SDurationCase{307, false, false, "5min"},
                    SDurationCase{307, true, false, "05:07"}, SDurationCase{307, false, true, "5:07"},
                    // Clock form wins over short form.
                    SDurationCase{307, true, true, "05:07"}, SDurationCase{3599, false, true, "59:59"},
                    SDurationCase{3600, false, true, "1h 0min"}, SDurationCase{3600, true, false, "1:00:00"},
                    SDurationCase{7507, false, false, "2h 5min"}, SDurationCase{86399, false, true, "23h 59min"},
                    // The clock form counts hours past a day.
                    SDurationCase{90061, true, false, "25:01:01"}, SDurationCase{86400, false, false, "1 days"},
                    SDurationCase{86400 + 1800, false, false, "1 days"},
                    SDurationCase{86400 + 4 * 3600, false, true, "1d 4h"},
                    SDurationCase{29 * 86400 + 23 * 3600, false, false, "29d 23h"},
                    SDurationCase{30 * 86400 + 5 * 3600, false, false, "30 days"},
                    SDurationCase{UINT64_MAX, false, false, "213503982334601 days"}));

TEST(TndFormatDurationLocalizedTest, TakesTheUnitsOfTheDefaultLocalizer) {
  libvint::CLangLocalizer* texts =
      libvint::CBoss::GetInstance()->GetOrCreateLocalizer(libvint::CBoss::kDefaultLocalizerName);
  CTndVariant units;
  units.SetKey("minutesShorter", " Min.");
  units.SetKey("days", "Tage");
  CTndVariant language;
  language.SetKey("units", units);
  texts->AddTexts(language, "");

  EXPECT_EQ(TndFormatDuration(300, false, false), "5 Min.");
  EXPECT_EQ(TndFormatDuration(2 * 86400, false, false), "2 Tage");
  // A text the language lacks falls back to the built-in unit.
  EXPECT_EQ(TndFormatDuration(86400 + 3600, false, false), "1d 1h");

  libvint::CBoss::Shutdown();
}

class TndFormatTimeUntilTest : public testing::Test {
 protected:
  ~TndFormatTimeUntilTest() override { TndSetServerClockOffset(0); }
};

TEST_F(TndFormatTimeUntilTest, FormatsTheTimeLeftFromTheServersNow) {
  TndSetServerClockOffset(-7200);
  const int64_t serverNow = platform::clock::WallUnixSeconds() - 7200;

  // Ten whole days and half a minute read the same a second later.
  EXPECT_EQ(TndFormatTimeUntil(static_cast<uint64_t>(serverNow + 10 * 86400 + 30)), "10 days");
  EXPECT_EQ(TndFormatTimeUntil(static_cast<uint64_t>(serverNow + 5 * 3600 + 1830)), "5h 30min");
}

TEST_F(TndFormatTimeUntilTest, IsEmptyOnceTheTimeHasPassed) {
  const int64_t now = platform::clock::WallUnixSeconds();
  EXPECT_EQ(TndFormatTimeUntil(static_cast<uint64_t>(now - 1)), "");
  EXPECT_EQ(TndFormatTimeUntil(0), "");
  // Later on the local clock, but already past on the server's.
  TndSetServerClockOffset(3600);
  EXPECT_EQ(TndFormatTimeUntil(static_cast<uint64_t>(now + 600)), "");
}

}  // namespace
}  // namespace tndpokerlib
