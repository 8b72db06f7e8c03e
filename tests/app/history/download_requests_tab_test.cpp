#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/history/history_downloads_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"

namespace historytest {
namespace {

constexpr uint64_t kDaySeconds = 86400;
// 14 March 2026 00:00 UTC; the fixture's clock is 12:00 that day.
constexpr uint64_t kMarch14 = 1773446400;

class DownloadRequestsTabTest : public CHistoryDownloadsTest {
 protected:
  void ChooseDay(bool end, uint64_t day) {
    ASSERT_EQ(Click(end ? "historyDownloadsTabFilterDateEnd" : "historyDownloadsTabFilterDateStart"), 0);
    const std::vector<CSenderQueue::SMessage> posted = Posted();
    ASSERT_FALSE(posted.empty());
    ASSERT_EQ(posted.back().id, GM_TNDPOKER_SHOW_HISTORY_CALENDAR_POPUP);
    m_lastCalendarRequest = posted.back().data;
    EXPECT_EQ(m_page->OnMessage(Named("historyViewFilterCalendarPopup"), GM_TNDPOKER_HISTORY_DATE_SELECTED,
                                TndRecord::UInt64Value(day)),
              0);
  }
  void SetUserOffset(int32_t minutes) {
    auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
        m_store.get(), tndpokerlib::kUserSettingsTableGuid);
    ASSERT_NE(settings, nullptr);
    settings->SetValue("timeZoneOffset", CTndVariant(minutes));
  }

  CTndVariant m_lastCalendarRequest;
};

// The first show starts and ends the period today; a start day pulls the
// end day into [start, start + 30 days]; the end-day calendar offers days
// from the start to start + 31 days.
TEST_F(DownloadRequestsTabTest, ThePeriodRulesKeepTheEndWithinTheSpanAfterTheStart) {
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  EXPECT_EQ(Tab()->GetStartDay(), kMarch14);
  EXPECT_EQ(Tab()->GetEndDay(), kMarch14);
  EXPECT_EQ(TextOf(Named("historyDownloadsTabFilterDateStartText")), "14.03.2026");
  EXPECT_EQ(TextOf(Named("historyDownloadsTabFilterDateEndText")), "14.03.2026");
  EXPECT_EQ(TextOf(Named("historyDownloadsTabFilterTextTableTypeSelector")), "Cash games");
  struct SCase {
    const char* what;
    bool end;
    uint64_t chosen;
    uint64_t start;
    uint64_t finish;
    const char* startText;
    const char* endText;
  };
  const SCase cases[] = {
      {"a start 40 days back", false, kMarch14 - 40 * kDaySeconds, kMarch14 - 40 * kDaySeconds,
       kMarch14 - 10 * kDaySeconds, "02.02.2026", "04.03.2026"},
      {"an end inside the span", true, kMarch14 - 20 * kDaySeconds, kMarch14 - 40 * kDaySeconds,
       kMarch14 - 20 * kDaySeconds, "02.02.2026", "22.02.2026"},
      {"a start after the end", false, kMarch14 - 5 * kDaySeconds, kMarch14 - 5 * kDaySeconds,
       kMarch14 - 5 * kDaySeconds, "09.03.2026", "09.03.2026"},
      {"a start before it again", false, kMarch14 - 9 * kDaySeconds, kMarch14 - 9 * kDaySeconds,
       kMarch14 - 5 * kDaySeconds, "05.03.2026", "09.03.2026"},
  };
  for (const SCase& each : cases) {
    ChooseDay(each.end, each.chosen);
    EXPECT_EQ(Tab()->GetStartDay(), each.start) << each.what;
    EXPECT_EQ(Tab()->GetEndDay(), each.finish) << each.what;
    EXPECT_EQ(TextOf(Named("historyDownloadsTabFilterDateStartText")), each.startText) << each.what;
    EXPECT_EQ(TextOf(Named("historyDownloadsTabFilterDateEndText")), each.endText) << each.what;
  }
  ChooseDay(true, kMarch14 - 6 * kDaySeconds);
  EXPECT_EQ(TndRecord::UInt64Member(m_lastCalendarRequest, "preselectedDate"), kMarch14 - 5 * kDaySeconds);
  EXPECT_EQ(TndRecord::UInt64Member(m_lastCalendarRequest, "earliestSelectionDate"), kMarch14 - 9 * kDaySeconds);
  EXPECT_EQ(TndRecord::UInt64Member(m_lastCalendarRequest, "latestSelectionDate"), kMarch14 + 22 * kDaySeconds);
  ChooseDay(false, kMarch14 - 9 * kDaySeconds);
  EXPECT_EQ(TndRecord::UInt64Member(m_lastCalendarRequest, "earliestSelectionDate"), 1704067200u)
      << "the first day of service";
  EXPECT_FALSE(TndRecord::MemberPointer(m_lastCalendarRequest, "latestSelectionDate"));
}

// What the server gets for each table type and period: the code of the
// type, the start day, and the day after the end capped by now; a type
// outside the four sends nothing and leaves the button unselected. 108745
// and 108748 set the button from CanRequestExport.
TEST_F(DownloadRequestsTabTest, RequestsCarryTheCodeAndPeriodAndAnInvalidTypeSendsNothing) {
  ASSERT_TRUE(SetExports(R"([{"id": 98, "status": "ready"}])"));
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  EXPECT_TRUE(RequestButtonSelected()) << "nothing pending";
  struct SCase {
    int32_t tableType;
    uint64_t start;
    uint64_t end;
    const char* code;
    uint64_t sentEnd;
  };
  const SCase cases[] = {
      {3, kMarch14 - 3 * kDaySeconds, kMarch14 - kDaySeconds, "jpsng", kMarch14},
      {0, kMarch14 - 2 * kDaySeconds, kMarch14, "cg", kMarch14 + 12 * 3600},
      {1, kMarch14 - 9 * kDaySeconds, kMarch14 - 8 * kDaySeconds, "mtt", kMarch14 - 7 * kDaySeconds},
      {2, kMarch14 - kDaySeconds, kMarch14 - kDaySeconds, "sng", kMarch14},
      {7, kMarch14 - kDaySeconds, kMarch14 - kDaySeconds, "", 0},
      {-1, kMarch14 - kDaySeconds, kMarch14 - kDaySeconds, "", 0},
  };
  size_t sent = ExportRequests(0).size();
  for (const SCase& each : cases) {
    ASSERT_EQ(m_page->OnMessage(Named("historyViewFilterTableTypeSelectorPopup"),
                                GM_TNDPOKER_HISTORY_TABLE_TYPE_SELECTED, CTndVariant(each.tableType)),
              0);
    ChooseDay(false, each.start);
    ChooseDay(true, each.end);
    ASSERT_EQ(Click("historyDownloadsTabRequestButton"), 0);
    if (*each.code == '\0') {
      EXPECT_FALSE(RequestButtonSelected()) << each.tableType;
      EXPECT_EQ(ExportRequests(0).size(), sent) << each.tableType << ": refused here, no request";
      continue;
    }
    EXPECT_TRUE(RequestButtonSelected()) << each.tableType;
    const std::vector<CTndVariant> bodies = ExportRequests(++sent);
    ASSERT_EQ(bodies.size(), sent);
    EXPECT_EQ(TndRecord::TextMember(bodies.back(), "gametype"), each.code);
    EXPECT_EQ(TndRecord::UInt64Member(bodies.back(), "periodstart"), each.start) << each.code;
    EXPECT_EQ(TndRecord::UInt64Member(bodies.back(), "periodend"), each.sentEnd) << each.code;
    // The queued export keeps the service busy: the list's notice unselects the button.
    ASSERT_TRUE(WaitForService(tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED));
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] {
      Deliver();
      return !RequestButtonSelected();
    }));
    ASSERT_TRUE(SetExports(R"([{"id": 99, "status": "ready"}])"));
    Announce();
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_COOLDOWN_OVER, CTndVariant());
    EXPECT_TRUE(RequestButtonSelected()) << each.code << ": nothing pending, no cooldown";
  }
  for (const CTndVariant& body : ExportRequests(0)) EXPECT_NE(TndRecord::TextMember(body, "gametype"), "[INVALID]");
}

// "timeZoneOffset" in minutes, west of UTC negative: the first show's day
// and its text follow it (no zone name known); a later change (108694)
// moves only the next first show.
TEST_F(DownloadRequestsTabTest, NegativeZoneOffsetsGiveTheLocalDay) {
  struct SCase {
    int32_t minutes;
    int64_t now;
    uint64_t start;
    const char* text;
  };
  const SCase cases[] = {
      {-300, static_cast<int64_t>(kMarch14) + 3 * 3600, kMarch14 - kDaySeconds + 5 * 3600, "13.03.2026"},
      {-300, static_cast<int64_t>(kMarch14) + 6 * 3600, kMarch14 + 5 * 3600, "14.03.2026"},
      {330, static_cast<int64_t>(kMarch14) - 3600, kMarch14 - 330 * 60, "14.03.2026"},
      {-720, static_cast<int64_t>(kMarch14) + 11 * 3600, kMarch14 - kDaySeconds + 12 * 3600, "13.03.2026"},
  };
  for (const SCase& each : cases) {
    ASSERT_NO_FATAL_FAILURE(SetUserOffset(each.minutes));
    m_now = each.now;
    m_page.reset();
    if (auto* container = Named("historySubPageContainer")) container->RemoveChildren();
    ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
    EXPECT_EQ(Tab()->GetStartDay(), each.start) << each.minutes << " at " << each.now;
    EXPECT_EQ(TextOf(Named("historyDownloadsTabFilterDateStartText")), each.text) << each.minutes;
  }
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    ParseJson(R"({"timeZoneOffset": 60})"));
  EXPECT_EQ(Tab()->GetStartDay(), kMarch14 - kDaySeconds + 12 * 3600) << "the period chosen stays";
}

// The tab drawn with the double's script of exports: the request button
// unselected grey while one is processing, the ready rows' download and
// copy buttons, the failed row's retry button.
TEST_F(DownloadRequestsTabTest, TheTabDrawnShowsItsButtonsInTheirColours) {
  ASSERT_NO_FATAL_FAILURE(OpenDownloadsTab());
  EXPECT_FALSE(RequestButtonSelected()) << "an export is processing";
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "history_download_tab_rows.png");
  const auto centre = [&](libvint::CDisplayObject* object) {
    libvint::SRect rect;
    object->GetBounds(nullptr, rect);
    return PixelAt(frame, rect.left + 3, rect.top + 3);
  };
  EXPECT_EQ(centre(Named("historyDownloadsTabRequestButton")), (SPixel{0x45, 0x5A, 0x64, 255}));
  ASSERT_NE(RowOf(3), nullptr);
  EXPECT_EQ(centre(Part(RowOf(3), 6)), (SPixel{0x2E, 0x7D, 0x32, 255})) << "download";
  EXPECT_EQ(centre(Part(RowOf(3), 5)), (SPixel{0x37, 0x47, 0x4F, 255})) << "copy link";
  EXPECT_EQ(centre(Part(RowOf(2), 4)), (SPixel{0x8D, 0x6E, 0x63, 255})) << "retry";
  EXPECT_EQ(centre(Part(RowOf(1), 0)), (SPixel{0x22, 0x22, 0x22, 255})) << "a processing row";
}

}  // namespace
}  // namespace historytest
