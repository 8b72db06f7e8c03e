#include "tndpokerlib/lobby/helpers/lobby_time_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_texts.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// 2023-11-14 22:13:20 UTC.
constexpr uint64_t kNovember14 = 1700000000;

class LobbyTimeFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_texts.loaded); }

  void StoreOffset(const CTndVariant& minutes) {
    ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable();
    ASSERT_NE(settings, nullptr);
    settings->SetValue("timeZoneOffset", minutes);
  }

  testing::CLobbyTexts m_texts;
  testing::CLobbyFilterStore m_store;
};

TEST_F(LobbyTimeFormatTest, DatesWithOffsetsAndThePlayersZone) {
  EXPECT_EQ(TndFormatDateTime(kNovember14, 0), "14 Nov, 22:13");
  EXPECT_EQ(TndFormatDateTime(kNovember14, 3600), "14 Nov, 23:13");
  EXPECT_EQ(TndFormatDateTime(kNovember14, 7200), "15 Nov, 00:13") << "past midnight, the next day";
  EXPECT_EQ(TndFormatDateTime(kNovember14, -86400), "13 Nov, 22:13") << "the lowest offset is valid";
  EXPECT_EQ(TndFormatDateTime(kNovember14, 86400), "14 Nov, 22:13") << "no stored setting: 0";
  StoreOffset(CTndVariant(120));
  EXPECT_EQ(TndFormatDateTime(kNovember14, 86400), "15 Nov, 00:13") << "the stored 120 minutes";
  EXPECT_EQ(TndFormatDateTime(kNovember14, -90000), "15 Nov, 00:13");
  StoreOffset(CTndVariant("60"));
  EXPECT_EQ(TndFormatDateTime(kNovember14, 86400), "14 Nov, 23:13") << "the setting as text";
  const TTndString<char> months[12] = {"j", "f", "m", "a", "y", "u", "l", "g", "s", "o", "NOV", "d"};
  TTndString<char> text;
  EXPECT_EQ(TndFormatDateTime(text, kNovember14, months, 12, 0), "14 NOV, 22:13") << "the caller's names";
  EXPECT_EQ(TndFormatDateTime(text, kNovember14, months, 10, 0), "14 Nov, 22:13") << "beyond the count";
}

TEST_F(LobbyTimeFormatTest, TimesNearTheEndsOfTheRange) {
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  EXPECT_EQ(TndFormatDateTime(0, -3600), "1 Jan, 00:00") << "floored at 1970";
  EXPECT_EQ(TndFormatDateTime(max, 3600), "") << "the calendar cannot hold it";
  EXPECT_EQ(TndFormatDateTime(static_cast<uint64_t>(std::numeric_limits<int64_t>::max()), 0), "");
  StoreOffset(CTndVariant().SetInt64(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(TndFormatDateTime(kNovember14, 86400), "") << "a huge stored offset saturates";
  StoreOffset(CTndVariant().SetInt64(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ(TndFormatDateTime(kNovember14, 86400), "1 Jan, 00:00");
}

TEST_F(LobbyTimeFormatTest, ItemTimesInThePlayersZone) {
  StoreOffset(CTndVariant(60));
  const struct {
    const char* item;
    const char* expected;
  } cases[] = {
      {R"({"time": 1700000000})", "14 Nov, 23:13"},
      {R"({"time": "1700000000"})", "14 Nov, 23:13"},
      {R"({"time": 1700000000.9})", "14 Nov, 23:13"},
      {R"({"other": 1})", "1 Jan, 01:00"},
      {"[1700000000]", "1 Jan, 01:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TndFormatItemTime(ParseJson(c.item)), c.expected) << c.item;
}

TEST(LobbyDurationTest, HoursAndMinutesRoundUp) {
  const struct {
    int32_t seconds;
    const char* expected;
  } cases[] = {{0, "0m"},       {59, "1m"},      {3540, "59m"},     {3541, "1h 0m"},
               {3599, "1h 0m"}, {3661, "1h 2m"}, {90000, "25h 0m"}, {3600, "1h 0m"}};
  for (const auto& c : cases) {
    TTndString<char> text;
    TndFormatHoursMinutes(c.seconds, "h", "m", text);
    EXPECT_EQ(text, c.expected) << c.seconds;
  }
}

TEST(LobbyDurationTest, LevelLengthsAndRanges) {
  testing::CLobbyTexts texts;
  ASSERT_TRUE(texts.loaded);
  TTndString<char> text;
  const struct {
    uint32_t value;
    bool inSeconds;
    const char* expected;
  } lengths[] = {{45, true, "45s"},   {90, true, "90s"}, {120, true, "2m"},  {150, true, "2.5m"},
                 {100, true, "1.7m"}, {5, false, "5m"},  {90, false, "90m"}, {0xFFFFFFFFu, true, "n/a"}};
  for (const auto& c : lengths) {
    EXPECT_EQ(TndFormatLevelLength(text, c.value, c.inSeconds), c.expected) << c.value;
    EXPECT_EQ(TndFormatLevelDuration(text, c.value, c.inSeconds), c.expected) << c.value;
  }
  const struct {
    uint32_t low;
    int32_t high;
    bool inSeconds;
    const char* expected;
  } ranges[] = {{30, 60, true, "30-60s"},     {30, 120, true, "30s-2m"},  {30, 150, true, "30s-2.5m"},
                {120, 300, true, "2-5m"},     {150, 300, true, "2.5-5m"}, {120, 330, true, "2-5.5m"},
                {150, 330, true, "2.5-5.5m"}, {60, 60, true, "60s"},      {30, -1, true, "n/a"},
                {5, 10, false, "5-10m"}};
  for (const auto& c : ranges) {
    EXPECT_EQ(TndFormatDurationRange(text, c.low, c.high, c.inSeconds), c.expected) << c.low << "-" << c.high;
  }
}

TEST(LobbyDurationTest, NoLocalizerLeavesTheUnitsEmpty) {
  libvint::TndSetLocalizerOverride(nullptr);
  TTndString<char> text;
  if (libvint::TndFindLocalizer() != nullptr) GTEST_SKIP() << "the engine's localizer is up";
  EXPECT_EQ(TndFormatLevelLength(text, 150, true), "2.5");
  EXPECT_EQ(TndFormatDateTime(kNovember14, 0), "14 , 22:13");
}

}  // namespace
}  // namespace tndpokerlib
