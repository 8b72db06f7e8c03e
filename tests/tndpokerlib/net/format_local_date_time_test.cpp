#include <gtest/gtest.h>

#include <string>

#include "tndpokerlib/net/format_local_date_time.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace tndpokerlib {
namespace {

class CNoSettings : public ITndUserTimeZoneSettings {
 public:
  bool GetValue(const TTndString<char>&, CTndVariant&) override { return false; }
  void SetValue(const TTndString<char>&, const CTndVariant&) override {}
  void SetValues(const CTndVariant&) override {}
};

class TndFormatLocalDateTimeTest : public testing::Test {
 protected:
  TndFormatLocalDateTimeTest() {
    TndResetUserTimeZone();
    TndSetUserTimeZoneSettingsSource([this] { return &m_settings; });
  }
  ~TndFormatLocalDateTimeTest() override {
    TndSetUserTimeZoneSettingsSource(nullptr);
    TndResetUserTimeZone();
  }

  CNoSettings m_settings;
};

constexpr uint64_t k20240501Noon = 1714564800;

TEST_F(TndFormatLocalDateTimeTest, ShiftsIntoTheUserZoneAndAppendsItsAbbreviation) {
  // The kept zone before the user's is known: 60 minutes, "CET".
  EXPECT_EQ(TndFormatLocalDateTime(k20240501Noon, "%Y-%m-%d  %H:%M", true, true), "2024-05-01  13:00\u00a0CET");
  EXPECT_EQ(TndFormatLocalDateTime(k20240501Noon, "%H:%M", false, false), "12:00");

  ASSERT_TRUE(TndSetUserTimeZone("Asia/Tokyo"));
  EXPECT_EQ(TndFormatLocalDateTime(k20240501Noon, "%Y-%m-%d %H:%M", true, true), "2024-05-01 21:00\u00a0JST");
  EXPECT_EQ(TndFormatLocalDateTime(k20240501Noon, "%H:%M", true, false), "21:00");
}

TEST_F(TndFormatLocalDateTimeTest, InstantShiftedBefore1970CountsAs1970) {
  ASSERT_TRUE(TndSetUserTimeZone("Pacific/Honolulu"));
  EXPECT_EQ(TndFormatLocalDateTime(3600, "%Y-%m-%d %H:%M", true, false), "1970-01-01 00:00");
  EXPECT_EQ(TndFormatLocalDateTime(12 * 3600, "%H:%M", true, false), "02:00");
}

TEST_F(TndFormatLocalDateTimeTest, EmptyForAnEmptyFormatOrATextTooLong) {
  EXPECT_EQ(TndFormatLocalDateTime(k20240501Noon, "", true, true), "");
  EXPECT_EQ(TndFormatLocalDateTime(k20240501Noon, nullptr, true, true), "");
  EXPECT_EQ(TndFormatLocalDateTime(k20240501Noon, std::string(300, 'x').c_str(), false, false), "");
}

}  // namespace
}  // namespace tndpokerlib
