#include "tndpokerlib/net/user_day_start.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/variant.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/net/user_time_zone_settings.h"

namespace tndpokerlib {
namespace {

class CMemorySettings : public ITndUserTimeZoneSettings {
 public:
  bool GetValue(const TTndString<char>& key, CTndVariant& value) override {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return false;
    value = found->second;
    return true;
  }
  void SetValue(const TTndString<char>& key, const CTndVariant& value) override { m_values[key] = value; }
  void SetValues(const CTndVariant& values) override {
    for (const auto& [key, value] : values.GetMap()) m_values[key] = *value;
  }

  std::map<std::string, CTndVariant> m_values;
};

class UserDayStartTest : public testing::Test {
 protected:
  UserDayStartTest() {
    TndResetUserTimeZone();
    TndSetUserTimeZoneSettingsSource([this] { return &m_settings; });
  }
  ~UserDayStartTest() override {
    TndSetUserTimeZoneSettingsSource(nullptr);
    TndResetUserTimeZone();
  }

  CMemorySettings m_settings;
};

struct SDayCase {
  const char* zone;
  const char* what;
  uint64_t instant;
  uint64_t dayStart;
};

// Each day start is the zone's midnight at the offset of that midnight, also
// on the days a daylight-saving change falls on (where the offset of the
// instant would be an hour off).
TEST_F(UserDayStartTest, AnswersTheLocalMidnightAtItsOwnOffset) {
  const SDayCase cases[] = {
      {"Europe/Copenhagen", "last minute of 28 March", 1774738740, 1774652400},
      {"Europe/Copenhagen", "half past midnight, 29 March", 1774740600, 1774738800},
      {"Europe/Copenhagen", "afternoon after the spring change", 1774785600, 1774738800},
      {"Europe/Copenhagen", "afternoon after the autumn change", 1792929600, 1792879200},
      {"America/New_York", "a minute before midnight, 14 July", 1784087940, 1784001600},
      {"America/New_York", "midnight, 15 July", 1784088000, 1784088000},
      {"America/New_York", "afternoon after the spring change", 1772971200, 1772946000},
      {"America/New_York", "afternoon after the autumn change", 1793563200, 1793505600},
      {"America/New_York", "a midnight before 1970", 0, 0},
  };
  for (const SDayCase& each : cases) {
    ASSERT_TRUE(TndSetUserTimeZone(each.zone) || TndGetUserTimeZoneName() == each.zone) << each.zone;
    EXPECT_EQ(TndUserDayStart(each.instant), each.dayStart) << each.zone << ", " << each.what;
  }
}

TEST_F(UserDayStartTest, AnUnknownZoneTakesTheKeptOffset) {
  EXPECT_FALSE(TndSetUserTimeZone("Nowhere/Atlantis"));
  // The kept 60 minutes until a zone is known: 22:30 UTC is 23:30 local.
  EXPECT_EQ(TndUserDayStart(1784154600), 1784070000u);
}

TEST_F(UserDayStartTest, LocalTimeTakesTheOffsetOfTheInstant) {
  ASSERT_TRUE(TndSetUserTimeZone("Europe/Copenhagen"));
  EXPECT_EQ(TndUserLocalTime(1774738740), 1774738740u + 3600) << "winter time";
  EXPECT_EQ(TndUserLocalTime(1774785600), 1774785600u + 7200) << "summer time";
  ASSERT_TRUE(TndSetUserTimeZone("America/New_York"));
  EXPECT_EQ(TndUserLocalTime(3600), 0u) << "before 1970 in the zone";
}

}  // namespace
}  // namespace tndpokerlib
