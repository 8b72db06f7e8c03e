#include "tndpokerlib/lobby/clock_text_control.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

// 2024-03-31 00:59:00 UTC: one minute before Paris leaves CET for CEST.
constexpr int64_t kBeforeSpringChange = 1711846740;

class CZoneSettings : public ITndUserTimeZoneSettings {
 public:
  bool GetValue(const TTndString<char>& key, CTndVariant& value) override {
    const auto found = values.find(key);
    if (found == values.end()) return false;
    value = found->second;
    return true;
  }
  void SetValue(const TTndString<char>& key, const CTndVariant& value) override { values[key] = value; }
  void SetValues(const CTndVariant& all) override {
    for (const auto& [key, value] : all.GetMap()) values[key] = *value;
  }
  std::map<std::string, CTndVariant> values;
};

class ClockTextControlTest : public testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    platform::clock::UseWallSourceForTests([this] { return m_wall.load(); });
    TndResetUserTimeZone();
    TndSetUserTimeZoneSettingsSource([this] { return &m_settings; });
  }
  void TearDown() override {
    m_clock.reset();
    TndSetUserTimeZoneSettingsSource(nullptr);
    TndResetUserTimeZone();
    platform::clock::UseSystemWallSource();
    CLobbyWindowTest::TearDown();
  }

  std::shared_ptr<libvint::CDisplayObject> Field(const char* tag) {
    return Add(std::string(R"({"type": "text", "name": "lobbyClock", "tag": )") + tag + "}");
  }
  std::string Text() const { return dynamic_cast<libvint::CTextField*>(Named("lobbyClock"))->GetText(); }
  void Tick() { EXPECT_EQ(m_clock->OnMessage(Named("lobbyClock"), 275, CTndVariant()), 0); }

  std::atomic<int64_t> m_wall{kBeforeSpringChange};
  CZoneSettings m_settings;
  std::shared_ptr<CTndClockTextControl> m_clock = CTndClockTextControl::MakeShared();
};

TEST_F(ClockTextControlTest, ShowsTheZoneAcrossADaylightSavingChange) {
  ASSERT_TRUE(TndSetUserTimeZone("Europe/Paris"));
  auto field = Field("{}");
  ASSERT_TRUE(m_clock->Create(field, CTndVariant()));
  EXPECT_TRUE(m_clock->IsShown()) << "shown as its object is";
  EXPECT_EQ(Text(),
            "01:59\xC2\xA0"
            "CET");
  EXPECT_EQ(field->GetTimerInterval(), 3000);
  m_wall += 60;
  Tick();
  EXPECT_EQ(Text(),
            "03:00\xC2\xA0"
            "CEST")
      << "the clock jumps an hour with the zone";
}

TEST_F(ClockTextControlTest, TheKeptZoneUntilThePlayersIsKnown) {
  ASSERT_TRUE(m_clock->Create(Field(R"({"showTimezone": false})"), CTndVariant()));
  EXPECT_EQ(Text(), "01:59") << "60 minutes and no abbreviation";
}

TEST_F(ClockTextControlTest, TheAnimatedColonBlinksEveryHalfSecond) {
  auto field = Field(R"({"animated": true, "showTimezone": false})");
  ASSERT_TRUE(m_clock->Create(field, CTndVariant()));
  EXPECT_EQ(field->GetTimerInterval(), 500);
  EXPECT_EQ(Text(), "01:59");
  Tick();
  EXPECT_EQ(Text(), "01 59");
  Tick();
  EXPECT_EQ(Text(), "01:59");
}

TEST_F(ClockTextControlTest, RefreshesOnItsTimerAndOnTheZoneSetting) {
  auto field = Field(R"({"showTimezone": false})");
  ASSERT_TRUE(m_clock->Create(field, CTndVariant()));
  m_wall += 3600;
  EXPECT_EQ(m_clock->OnMessage(m_stage, 275, CTndVariant()), -1) << "another object's timer";
  m_clock->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                     testing::ParseJson(R"({"soundVolume": 3})"));
  EXPECT_EQ(Text(), "01:59");
  m_clock->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                     testing::ParseJson(R"({"timeZone": "Europe/Paris"})"));
  EXPECT_EQ(Text(), "02:59");
  EXPECT_TRUE(m_clock->Show(false));
  EXPECT_EQ(field->GetTimerInterval(), 0);
  EXPECT_FALSE(field->IsVisible());
  EXPECT_TRUE(m_clock->Show(false)) << "nothing changes, still true";
}

TEST_F(ClockTextControlTest, AnObjectThatIsNoTextFieldGetsNoText) {
  auto quad = Add(R"({"type": "quad", "name": "lobbyClock"})");
  ASSERT_TRUE(m_clock->Create(quad, CTndVariant()));
  m_clock->UpdateClockText();
  EXPECT_EQ(m_clock->OnMessage(quad.get(), 275, CTndVariant()), 0);
  quad.reset();
  m_stage->RemoveChildAt(0);
  EXPECT_FALSE(m_clock->Show(true)) << "the object is gone";
}

}  // namespace
}  // namespace tndpokerlib
