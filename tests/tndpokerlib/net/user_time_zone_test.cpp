#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace tndpokerlib {
namespace {

// User settings in memory that record every write.
class CFakeSettings : public ITndUserTimeZoneSettings {
 public:
  bool GetValue(const TTndString<char>& key, CTndVariant& value) override {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return false;
    value = found->second;
    return true;
  }
  void SetValue(const TTndString<char>& key, const CTndVariant& value) override {
    m_writes.push_back(key);
    m_values[key] = value;
  }
  void SetValues(const CTndVariant& values) override {
    std::string keys;
    for (const auto& [key, value] : values.GetMap()) {
      keys += (keys.empty() ? "" : ",") + key;
      m_values[key] = *value;
    }
    m_writes.push_back("{" + keys + "}");
  }

  std::map<std::string, CTndVariant> m_values;
  std::vector<std::string> m_writes;
};

// The zones here keep one offset all year, so that no result depends on today's date.
class UserTimeZoneTest : public testing::Test {
 protected:
  UserTimeZoneTest() {
    TndResetUserTimeZone();
    TndSetUserTimeZoneSettingsSource([this] { return m_hasSettings ? &m_settings : nullptr; });
  }
  ~UserTimeZoneTest() override {
    TndSetUserTimeZoneSettingsSource(nullptr);
    TndResetUserTimeZone();
  }

  void ExpectKept(const char* name, int32_t offsetMinutes, const char* abbreviation) {
    EXPECT_EQ(TndGetUserTimeZoneName(), name);
    EXPECT_EQ(TndGetUserTimeZoneOffsetMinutes(), offsetMinutes);
    EXPECT_EQ(TndGetUserTimeZoneAbbreviation(), abbreviation);
  }

  CFakeSettings m_settings;
  bool m_hasSettings = true;
};

TEST_F(UserTimeZoneTest, KeepsCentralEuropeanTimeUntilTheZoneIsKnown) {
  ExpectKept("", 60, "CET");
  int32_t offsetMinutes = 0;
  TTndString<char> abbreviation;
  TndGetUserTimeZoneOffset(1719792000, offsetMinutes, abbreviation);
  EXPECT_EQ(offsetMinutes, 60);
  EXPECT_EQ(abbreviation, "CET");
}

TEST_F(UserTimeZoneTest, UpdateKeepsTheSettingsZoneAndStoresOnlyWhatChanged) {
  m_settings.m_values["timeZone"] = CTndVariant("Asia/Tokyo");

  TndUpdateUserTimeZone();

  ExpectKept("Asia/Tokyo", 540, "JST");
  EXPECT_EQ(m_settings.m_writes, (std::vector<std::string>{"timeZoneOffset", "timeZoneAbbreviation"}));
  EXPECT_EQ(m_settings.m_values["timeZoneOffset"].GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(m_settings.m_values["timeZoneOffset"].ToInt32(), 540);
  EXPECT_EQ(m_settings.m_values["timeZoneAbbreviation"].GetStringRef(), "JST");

  // A server merge brings the same offset back as a 64-bit number: nothing to store.
  m_settings.m_values["timeZoneOffset"].SetInt64(540);
  m_settings.m_writes.clear();
  TndUpdateUserTimeZone();
  EXPECT_TRUE(m_settings.m_writes.empty());
}

TEST_F(UserTimeZoneTest, UpdateChangesNothingWithoutSettingsZoneOrKnownZone) {
  TndUpdateUserTimeZone();
  m_settings.m_values["timeZone"] = CTndVariant(5);
  TndUpdateUserTimeZone();
  m_settings.m_values["timeZone"] = CTndVariant("Mars/Olympus_Mons");
  TndUpdateUserTimeZone();
  m_hasSettings = false;
  TndUpdateUserTimeZone();

  ExpectKept("", 60, "CET");
  EXPECT_TRUE(m_settings.m_writes.empty());
}

TEST_F(UserTimeZoneTest, SetMergesZoneOffsetAndAbbreviationInOneStep) {
  ASSERT_TRUE(TndSetUserTimeZone("Asia/Kolkata"));

  ExpectKept("Asia/Kolkata", 330, "IST");
  EXPECT_EQ(m_settings.m_writes, (std::vector<std::string>{"{timeZone,timeZoneAbbreviation,timeZoneOffset}"}));
  EXPECT_EQ(m_settings.m_values["timeZone"].GetStringRef(), "Asia/Kolkata");
  EXPECT_EQ(m_settings.m_values["timeZoneOffset"].GetType(), CTndVariant::TYPE_INT32);
  EXPECT_EQ(m_settings.m_values["timeZoneOffset"].ToInt32(), 330);
  EXPECT_EQ(m_settings.m_values["timeZoneAbbreviation"].GetStringRef(), "IST");
}

TEST_F(UserTimeZoneTest, SetRefusesTheCurrentZoneAnUnknownZoneAndMissingSettings) {
  ASSERT_TRUE(TndSetUserTimeZone("Asia/Tokyo"));
  m_settings.m_writes.clear();

  EXPECT_FALSE(TndSetUserTimeZone("Asia/Tokyo"));
  EXPECT_FALSE(TndSetUserTimeZone("Mars/Olympus_Mons"));
  m_hasSettings = false;
  EXPECT_FALSE(TndSetUserTimeZone("Asia/Kolkata"));

  ExpectKept("Asia/Tokyo", 540, "JST");
  EXPECT_TRUE(m_settings.m_writes.empty());
}

TEST_F(UserTimeZoneTest, SetCanReturnToThePreviousZone) {
  ASSERT_TRUE(TndSetUserTimeZone("Asia/Tokyo"));
  ASSERT_TRUE(TndSetUserTimeZone("Pacific/Honolulu"));

  EXPECT_TRUE(TndSetUserTimeZone("Asia/Tokyo"));
  ExpectKept("Asia/Tokyo", 540, "JST");
}

TEST_F(UserTimeZoneTest, OffsetAtAnInstantFollowsTheZonesDaylightSaving) {
  ASSERT_TRUE(TndSetUserTimeZone("Europe/Paris"));
  struct SCase {
    uint64_t instant;
    int32_t offsetMinutes;
    const char* abbreviation;
  };
  for (const SCase& expected : {SCase{1719792000, 120, "CEST"}, SCase{1704067200, 60, "CET"}}) {
    int32_t offsetMinutes = 0;
    TTndString<char> abbreviation;
    TndGetUserTimeZoneOffset(expected.instant, offsetMinutes, abbreviation);
    EXPECT_EQ(offsetMinutes, expected.offsetMinutes) << expected.instant;
    EXPECT_EQ(abbreviation, expected.abbreviation) << expected.instant;
  }
}

}  // namespace
}  // namespace tndpokerlib
