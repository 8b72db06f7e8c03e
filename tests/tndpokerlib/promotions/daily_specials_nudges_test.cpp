#include "tndpokerlib/promotions/providers/daily_specials_nudges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/path_resolver.h"
#include "platform/folders.h"
#include "tests/support/time_lengths.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/promotions/providers/daily_specials_game_matcher.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::ParseJson;
using testing::ToJson;
using SEvent = CDailySpecialsNudges::SEvent;

// Wednesday 2025-01-01, 00:00 UTC.
constexpr int64_t kDayStart = 1735689600;
using tndtest::kDay;
using tndtest::kHour;

SEvent NudgeEvent(int32_t id, int32_t tableType, int64_t start, std::vector<TTndString<char>> tags = {}) {
  SEvent event;
  event.id = id;
  event.tableType = tableType;
  event.start = static_cast<uint64_t>(start);
  event.end = static_cast<uint64_t>(start + 3 * kHour);
  event.dayStart = start - start % kDay;
  event.dayEnd = event.dayStart + kDay - 1;
  event.games = {101};
  event.gameTags = std::move(tags);
  return event;
}

// The nudges over a real user-settings table and tournaments table, the
// test's clock, login time and random draws (the largest or the smallest
// value of each range).
class DailySpecialsNudgesTest : public ::testing::Test {
 protected:
  void SetUp() override { m_settings.Initialize(ParseJson("{}"), ""); }

  CDailySpecialsNudges Nudges(const std::string& schedule) {
    CDailySpecialsNudges::SSettings settings;
    settings.userSettings = &m_settings;
    settings.tournaments = &m_tournaments;
    settings.matcher = &m_matcher;
    settings.serverNow = [this] { return m_now; };
    settings.loginTime = [this] { return m_login; };
    settings.nextUniqueId = [this] { return ++m_ids; };
    settings.gameLink = [](const SEvent* event, uint32_t& id, CTndVariant& payload) {
      if (event == nullptr) return false;
      id = 108000;
      payload.SetKey("cashGameId", event->games.front());
      return true;
    };
    settings.userZone = [](int32_t& offset, TTndString<char>& abbreviation) {
      offset = 60;
      abbreviation = "CET";
    };
    settings.random = [this](uint64_t n) { return m_drawHighest ? n : 0; };
    CDailySpecialsNudges nudges(settings);
    nudges.SetSchedule(ParseJson(schedule));
    return nudges;
  }
  void AddTournament(uint64_t id, int64_t time) {
    m_tournaments.ApplyTournamentsUpdate(
        ParseJson(R"({"trid": )" + std::to_string(id) + R"(, "tname": "Special", "tournamentType": "MTT", "time": )" +
                  std::to_string(time) + R"(, "tournamentTags": ["ds"]})"),
        "");
  }

  CDataStoreHarness m_harness;
  CTndCommonDBUserSettingsTable m_settings{nullptr, m_harness.Context()};
  int64_t m_now = kDayStart + 12 * kHour;
  int64_t m_login = kDayStart + 12 * kHour;
  int64_t m_ids = 0;
  bool m_drawHighest = true;
  CTndPokerDBTournamentsDataTable m_tournaments{&m_harness.poster, nullptr, "", [this] { return m_now; }};
  CDailySpecialsGameMatcher m_matcher{nullptr, nullptr, &m_tournaments, [this] { return m_now; }, {}};
};

TEST_F(DailySpecialsNudgesTest, KeysCarryEventIdsUpTo32767) {
  EXPECT_EQ(CDailySpecialsNudges::MakeKey(1234, 3), 1234 * 65536 + 3);
  int32_t eventId = 0;
  int32_t index = 0;
  CDailySpecialsNudges::SplitKey(1234 * 65536 + 3, eventId, index);
  EXPECT_EQ(eventId, 1234);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(CDailySpecialsNudges::MakeKey(32767, 0xFFFF), 0x7FFFFFFF);
  EXPECT_EQ(CDailySpecialsNudges::MakeKey(32768, 0), 0) << "would not be a positive int32";
  EXPECT_EQ(CDailySpecialsNudges::MakeKey(0, 1), 0);
}

// Each case: one event's schedule entry, the clock, and the due time
// expected (0: nothing due).
TEST_F(DailySpecialsNudgesTest, TheNextNudgeIsDueAsItsEntrySays) {
  const int64_t noon = kDayStart + 12 * kHour;
  AddTournament(1, kDayStart + 21 * kHour);
  AddTournament(2, kDayStart + 19 * kHour);
  AddTournament(3, kDayStart + 17 * kHour);
  struct SCase {
    const char* what;
    std::string entry;
    SEvent event;
    int64_t now;
    int64_t login;
    bool drawHighest;
    int64_t due;
  } cases[] = {
      {"cash event at 18:00, start -30", R"({"start": -30})", NudgeEvent(5, 0, kDayStart + 18 * kHour), noon, noon,
       true, kDayStart + 17 * kHour + 1800},
      {"that time passed", R"({"start": -30})", NudgeEvent(5, 0, kDayStart + 18 * kHour), kDayStart + 17 * kHour + 2000,
       noon, true, 0},
      {"a text start", R"({"start": "-30"})", NudgeEvent(5, 0, kDayStart + 18 * kHour), noon, noon, true,
       kDayStart + 17 * kHour + 1800},
      {"no start", R"({"text": "x"})", NudgeEvent(5, 0, kDayStart + 18 * kHour), noon, noon, true, 0},
      {"first tagged tournament inside the event, start -15", R"({"start": -15})",
       NudgeEvent(6, 1, kDayStart + 18 * kHour, {"ds"}), noon, noon, true, kDayStart + 18 * kHour + 45 * 60},
      {"no tournament inside: 20:00 Paris (+60 in January)",
       R"({"start": 0, "defaultStartTimeMTT": 1200, "defaultStartTimeMTTTimeZone": "Europe/Paris"})",
       NudgeEvent(6, 1, kDayStart + 22 * kHour, {"ds"}), noon, noon, true, kDayStart + 19 * kHour},
      {"no tournament and no default", R"({"start": 0})", NudgeEvent(6, 1, kDayStart + 22 * kHour, {"ds"}), noon, noon,
       true, 0},
      {"tournament event without tags", R"({"start": 0})", NudgeEvent(6, 1, kDayStart + 18 * kHour), noon, noon, true,
       0},
      {"interval, highest draw", R"({"start": 0, "startInterval": 60})", NudgeEvent(5, 0, noon + kHour), noon, noon,
       true, noon + 2 * kHour},
      {"interval, lowest draw", R"({"start": 0, "startInterval": 60})", NudgeEvent(5, 0, noon + kHour), noon, noon,
       false, noon + kHour},
      {"interval begun 10 minutes ago, lowest draw", R"({"start": 0, "startInterval": 60})",
       NudgeEvent(5, 0, noon - 600), noon, noon, false, noon - 600 + 3000},
      {"session of 5 minutes, due at 20", R"({"start": -480, "scheduleBySessionTime": true, "minSessionTime": 20,
        "startDayUpToEnd": true})",
       NudgeEvent(5, 0, kDayStart + 18 * kHour), noon, noon - 300, true, noon + 900},
      {"session interval adds whole minutes", R"({"start": -480, "scheduleBySessionTime": true, "minSessionTime": 20,
        "startInterval": 10, "startDayUpToEnd": true})",
       NudgeEvent(5, 0, kDayStart + 18 * kHour), noon, noon - 300, true, noon + 900 + 600},
      {"session already 20 minutes long", R"({"start": -480, "scheduleBySessionTime": true, "minSessionTime": 20,
        "startDayUpToEnd": true})",
       NudgeEvent(5, 0, kDayStart + 18 * kHour), noon, noon - 1200, true, 0},
      {"session-timed without a day bound", R"({"start": -480, "scheduleBySessionTime": true, "minSessionTime": 20})",
       NudgeEvent(5, 0, kDayStart + 18 * kHour), noon, noon - 300, true, 0},
      {"session-timed without an offset is due only before the start, which lies before its reference",
       R"({"start": 0, "scheduleBySessionTime": true,
        "minSessionTime": 20, "startDayUpToEnd": true})",
       NudgeEvent(5, 0, noon + 600), noon, noon - 300, true, 0},
      {"user zone bound before the due time", R"({"start": -480, "scheduleBySessionTime": true, "minSessionTime": 20,
        "startDayUpToEndUserTZ": true})",
       NudgeEvent(5, 0, kDayStart + 23 * kHour), kDayStart + 22 * kHour + 1800, kDayStart + 22 * kHour + 1800, true, 0},
      {"event id beyond 32767", R"({"start": -30})", NudgeEvent(40000, 0, kDayStart + 18 * kHour), noon, noon, true, 0},
  };
  for (const SCase& each : cases) {
    m_now = each.now;
    m_login = each.login;
    m_drawHighest = each.drawHighest;
    m_settings.SetValue("timeZoneOffset", CTndVariant(static_cast<int32_t>(120)));
    CDailySpecialsNudges nudges =
        Nudges(R"({")" + std::to_string(each.event.id) + R"(": {"schedule": [)" + each.entry + "]}}");
    int32_t key = 0;
    int64_t due = 0;
    const bool found = nudges.FindNext({each.event}, key, due);
    EXPECT_EQ(found ? due : 0, each.due) << each.what;
    if (found) {
      EXPECT_EQ(key, CDailySpecialsNudges::MakeKey(each.event.id, 0)) << each.what;
    }
  }
}

TEST_F(DailySpecialsNudgesTest, TheEarliestEntryOfTheScannedDaysWinsAndShownOnesWait) {
  const std::string schedule = R"({"5": {"schedule": [{"start": -30}, {"start": -60, "showOnce": false}]},
                                   "7": {"schedule": [{"start": -600}]}})";
  CDailySpecialsNudges nudges = Nudges(schedule);
  const std::vector<SEvent> days = {NudgeEvent(5, 0, kDayStart + 18 * kHour), NudgeEvent(0, 0, 0),
                                    NudgeEvent(7, 0, kDayStart + kDay + 18 * kHour)};
  int32_t key = 0;
  int64_t due = 0;
  ASSERT_TRUE(nudges.FindNext(days, key, due));
  EXPECT_EQ(key, CDailySpecialsNudges::MakeKey(5, 1));
  EXPECT_EQ(due, kDayStart + 17 * kHour);

  nudges.RecordShown(CDailySpecialsNudges::MakeKey(5, 1));
  nudges.RecordShown(CDailySpecialsNudges::MakeKey(5, 0));
  ASSERT_TRUE(nudges.FindNext(days, key, due));
  EXPECT_EQ(key, CDailySpecialsNudges::MakeKey(5, 1)) << "\"showOnce\": false comes again";
  CTndVariant shown;
  ASSERT_TRUE(m_settings.GetValue(CDailySpecialsNudges::kShownSetting, shown));
  EXPECT_EQ(ToJson(shown), R"({"1735689600":[327681,327680]})");

  const std::string once = R"({"5": {"schedule": [{"start": -30}]}, "7": {"schedule": [{"start": -600}]}})";
  CDailySpecialsNudges onceOnly = Nudges(once);
  ASSERT_TRUE(onceOnly.FindNext(days, key, due));
  EXPECT_EQ(key, CDailySpecialsNudges::MakeKey(7, 0)) << "today's shown nudge is not scheduled again";
  EXPECT_EQ(due, kDayStart + kDay + 8 * kHour);

  m_now += kDay;
  onceOnly.RecordShown(CDailySpecialsNudges::MakeKey(7, 0));
  ASSERT_TRUE(m_settings.GetValue(CDailySpecialsNudges::kShownSetting, shown));
  EXPECT_EQ(ToJson(shown), R"({"1735776000":[458752]})") << "yesterday's list is dropped";
}

TEST_F(DailySpecialsNudgesTest, NudgeObjectsCarryIconTextAndClickAction) {
  const std::string schedule = R"({"5": {"icon": "ds/cash/day", "schedule": [
      {"start": 0, "text": "Starts at {0}"},
      {"start": 0, "icon": "own", "clickMsgId": 109033, "clickMsgParam": {"page": 2}, "deeplinkId": [1]},
      {"start": 0, "clickMsgId": 0, "clickPostMsgId": "7", "clickMsgParam": "event: <eventId>"},
      {"start": 0, "clickMsgId": "x", "noDefaultClickAction": true},
      {"start": 0, "clickMsgId": 3, "clickMsgParam": "broken: {"}]}})";
  CDailySpecialsNudges nudges = Nudges(schedule);
  const SEvent event = NudgeEvent(5, 0, kDayStart + 18 * kHour);
  struct SCase {
    int32_t index;
    const SEvent* event;
    const char* nudge;
  } cases[] = {
      {0, &event,
       "{\"clickMsgId\":108000,\"clickMsgParam\":{\"cashGameId\":101},\"id\":1,\"text\":\"Starts at "
       "19:00\xC2\xA0"
       "CET\",\"textureId\":\"ds/cash/day\"}"},
      {0, nullptr, R"({"id":2,"text":"Starts at {0}","textureId":"ds/cash/day"})"},
      {1, &event, R"({"clickMsgId":109033,"clickMsgParam":{"page":2},"deeplinkId":[1],"id":3,"textureId":"own"})"},
      {2, &event,
       R"({"clickMsgId":7,"clickMsgParam":{"event":5},"id":4,"postMessage":true,"textureId":"ds/cash/day"})"},
      {3, &event, R"({"id":5,"textureId":"ds/cash/day"})"},
      {4, &event, R"({"clickMsgId":3,"id":6,"textureId":"ds/cash/day"})"},
  };
  for (const SCase& each : cases) {
    CTndVariant nudge;
    ASSERT_TRUE(nudges.Build(CDailySpecialsNudges::MakeKey(5, each.index), each.event, nudge)) << each.index;
    EXPECT_EQ(ToJson(nudge), each.nudge) << "entry " << each.index;
  }
  CTndVariant none;
  EXPECT_FALSE(nudges.Build(CDailySpecialsNudges::MakeKey(5, 9), &event, none)) << "outside the schedule";
  EXPECT_EQ(std::string(nudges.EventIconFor(CDailySpecialsNudges::MakeKey(5, 0)).c_str()), "ds/cash/day");
  EXPECT_EQ(std::string(nudges.EventIconFor(CDailySpecialsNudges::MakeKey(5, 1)).c_str()), "") << "its own icon";
}

TEST_F(DailySpecialsNudgesTest, TheScheduleLoadsOnlyFromTheApplicationsContent) {
  // "app:" is the test program's folder, where the build compiles the asset set.
  const std::string previous = platform::folders::WorkingDirectory();
  platform::folders::ChangeWorkingDirectory(platform::folders::ExecutableDirectory());
  CTndPathResolver::GetInstance()->ResetForTests();
  CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  struct SCase {
    const char* entry;
    bool loaded;
  } cases[] = {
      {R"({"nudgesScheduleDefFilename": "app:/assets/promotions/dailySpecialsNudges.rdf"})", true},
      {R"({"nudgesScheduleDefFilename": "promotions/dailySpecialsNudges", "nudgesScheduleBinaryDefFileExtension":
          "rdf.bin"})",
       true},
      {R"({"nudgesScheduleDefFilename": "app:/assets/../assets/promotions/dailySpecialsNudges.rdf"})", false},
      {R"({"nudgesScheduleDefFilename": "/etc/dailySpecialsNudges.rdf"})", false},
      {R"({"nudgesScheduleDefFilename": "app:/a.rdf"})", false},
      {R"({"nudgesScheduleDefFilename": "app:/assets/promotions/dailySpecialsNudges.rdf",
          "nudgesScheduleKeyName": "other"})",
       false},
  };
  for (const SCase& each : cases) {
    CDailySpecialsNudges nudges;
    EXPECT_EQ(nudges.Load(ParseJson(each.entry)), each.loaded) << each.entry;
    EXPECT_EQ(nudges.HasSchedule(), each.loaded) << each.entry;
  }
  platform::folders::ChangeWorkingDirectory(previous);
  CTndPathResolver::GetInstance()->ResetForTests();
}

}  // namespace
}  // namespace tndpokerlib
