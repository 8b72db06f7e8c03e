#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/history/history_civil_date.h"
#include "app/history/history_view_filter_calendar_popup.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/history/history_popups_fixture.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"

namespace historytest {
namespace {

constexpr const char* kCalendar = "historyViewFilterCalendarPopup";
constexpr uint32_t kNormalDay = 0xFF263447;
constexpr uint32_t kSelectedDay = 0xFF2E7D32;
constexpr uint32_t kNormalText = 0xFFFFFFFF;
constexpr uint32_t kDisabledText = 0xFF9CA8BA;

// What one month page shows: per cell its day ("" for an empty cell, "-"
// for a hidden one) and whether it can be touched.
struct SMonthPage {
  std::string monthText;
  int32_t emptyCells = 0;
  int32_t days = 0;
  std::vector<int32_t> enabledDays;
  bool previous = false;
  bool next = false;
};

class CalendarPopupTest : public CHistoryPopupsTest {
 protected:
  void SetUp() override {
    CHistoryPopupsTest::SetUp();
    if (HasFatalFailure()) return;
    m_calendar = std::make_shared<CHistoryViewFilterCalendarPopup>(PopupServices());
    ASSERT_TRUE(m_calendar->Create(Shared(kCalendar), m_definitions));
  }
  void TearDown() override {
    m_calendar.reset();
    CHistoryPopupsTest::TearDown();
  }

  libvint::CDisplayObject* Cell(int32_t index) const {
    return Named(kCalendar + std::string("Day") + std::to_string(index));
  }
  libvint::CDisplayObject* Button(const char* word) const { return Named(kCalendar + std::string(word)); }
  std::string CellText(int32_t index) const { return TextOf(Cell(index)->GetChildAt(1).get()); }
  uint32_t CellTextColor(int32_t index) const { return Cell(index)->GetChildObjectAt(1)->GetColor(); }
  uint32_t CellColor(int32_t index) const { return Cell(index)->GetChildObjectAt(0)->GetColor(); }
  // The cell that shows the day of the shown month.
  int32_t CellOfDay(int32_t day) const {
    for (int32_t j = 0; j < 42; ++j) {
      if (Cell(j)->IsVisible() && CellText(j) == std::to_string(day)) return j;
    }
    return -1;
  }
  SMonthPage Page() const {
    SMonthPage page;
    page.monthText = TextOf(Named(kCalendar + std::string("MonthText")));
    page.previous = Button("ButtonPrevMonth")->IsVisible();
    page.next = Button("ButtonNextMonth")->IsVisible();
    for (int32_t j = 0; j < 42; ++j) {
      libvint::CDisplayObject* cell = Cell(j);
      if (!cell->IsVisible()) continue;
      const std::string text = CellText(j);
      if (text.empty()) {
        EXPECT_FALSE(cell->IsTouchable()) << "empty cell " << j;
        EXPECT_EQ(page.days, 0) << "an empty cell after the first day: " << j;
        ++page.emptyCells;
        continue;
      }
      ++page.days;
      EXPECT_EQ(text, std::to_string(page.days)) << "cell " << j;
      EXPECT_EQ(CellTextColor(j), cell->IsTouchable() ? kNormalText : kDisabledText) << "day " << text;
      if (cell->IsTouchable()) page.enabledDays.push_back(page.days);
    }
    return page;
  }
  void Open(const std::string& showData) {
    m_calendar->SetShowData(ParseJson(showData));
    if (!m_calendar->IsShown()) {
      ASSERT_TRUE(m_calendar->Show(true));
    }
  }
  int32_t Press(libvint::IDisplayObject* object) {
    return m_calendar->OnMessage(object, platform::kMsgLeftButtonUp, CTndVariant());
  }
  static std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> days;
    for (int32_t day = first; day <= last; ++day) days.push_back(day);
    return days;
  }
  static std::string ShowData(int64_t preselected, int64_t earliest = -1, int64_t latest = -1) {
    std::string data = "{\"preselectedDate\": " + std::to_string(preselected);
    if (earliest >= 0) data += ", \"earliestSelectionDate\": " + std::to_string(earliest);
    if (latest >= 0) data += ", \"latestSelectionDate\": " + std::to_string(latest);
    return data + "}";
  }

  std::shared_ptr<CHistoryViewFilterCalendarPopup> m_calendar;
};

// Month pages on the driven clock (today 14 March 2026), each under process
// zones on both sides of UTC: weeks start on Monday, March 2026 starts on a
// Sunday and June 2026 on a Monday, the leap February has 29 days, the days
// after today and the days of last year's March before the 14th are
// disabled, and the month buttons reach exactly a year back.
TEST_F(CalendarPopupTest, MonthPagesFollowTheCivilCalendarInAnyProcessZone) {
  struct SCase {
    const char* what;
    int64_t today;
    int64_t preselected;
    SMonthPage page;
  };
  const int64_t march14 = Utc(2026, 3, 14, 12);
  const SCase cases[] = {
      {"this March", march14, Utc(2026, 3, 2), {"March 2026", 6, 31, Range(1, 14), true, false}},
      {"last year's March", march14, Utc(2025, 3, 20), {"March 2025", 5, 31, Range(14, 31), false, true}},
      {"a June from a Monday", Utc(2026, 7, 1, 12), Utc(2026, 6, 9), {"June 2026", 0, 30, Range(1, 30), true, true}},
      {"February 2027", Utc(2027, 3, 1, 12), Utc(2027, 2, 3), {"February 2027", 0, 28, Range(1, 28), true, true}},
      {"February 2028", Utc(2028, 3, 1, 12), Utc(2028, 2, 3), {"February 2028", 1, 29, Range(1, 29), true, true}},
  };
  for (const char* processZone : {"UTC0", "Pacific/Kiritimati", "America/Los_Angeles"}) {
    const CProcessZone zone(processZone);
    for (const SCase& each : cases) {
      m_now = each.today;
      Open(ShowData(each.preselected));
      const SMonthPage page = Page();
      const std::string where = std::string(each.what) + " under " + processZone;
      EXPECT_EQ(page.monthText, each.page.monthText) << where;
      EXPECT_EQ(page.emptyCells, each.page.emptyCells) << where;
      EXPECT_EQ(page.days, each.page.days) << where;
      EXPECT_EQ(page.enabledDays, each.page.enabledDays) << where;
      EXPECT_EQ(page.previous, each.page.previous) << where;
      EXPECT_EQ(page.next, each.page.next) << where;
      for (int32_t j = page.emptyCells + page.days; j < 42; ++j) EXPECT_FALSE(Cell(j)->IsVisible()) << where << j;
    }
  }
}

// The month buttons walk a year back from today's month and no further;
// the page of the month a year back disables the days before today.
TEST_F(CalendarPopupTest, MonthButtonsWalkFromTodaysMonthToTheSameMonthAYearBack) {
  m_now = Utc(2026, 3, 14, 12);
  Open(ShowData(Utc(2026, 3, 14)));
  std::vector<std::string> walked;
  while (Button("ButtonPrevMonth")->IsVisible()) {
    EXPECT_EQ(Press(Button("ButtonPrevMonth")), 0);
    walked.push_back(Page().monthText);
  }
  ASSERT_EQ(walked.size(), 12u);
  EXPECT_EQ(walked.front(), "February 2026");
  EXPECT_EQ(walked[2], "December 2025");
  EXPECT_EQ(walked.back(), "March 2025");
  EXPECT_EQ(Page().enabledDays, Range(14, 31));
  for (int32_t step = 0; step < 12; ++step) EXPECT_EQ(Press(Button("ButtonNextMonth")), 0);
  EXPECT_EQ(Page().monthText, "March 2026");
  EXPECT_FALSE(Button("ButtonNextMonth")->IsVisible());
  EXPECT_EQ(Page().enabledDays, Range(1, 14));
}

// The bounds of the show data, compared as day starts in the user's zone:
// without a zone the latest bound at yesterday's start disables today; in a
// zone west of UTC the earliest day itself stays enabled.
TEST_F(CalendarPopupTest, EarliestAndLatestBoundsDisableTheDaysOutsideThem) {
  struct SCase {
    const char* zone;
    int64_t earliest;
    int64_t latest;
    std::vector<int32_t> enabled;
  };
  constexpr int64_t kHour = 3600;
  const SCase cases[] = {
      {"", -1, Utc(2026, 3, 13), Range(1, 13)},
      {"", Utc(2026, 3, 5), Utc(2026, 3, 12), Range(5, 12)},
      {"Africa/Lagos", Utc(2026, 3, 5) - kHour, Utc(2026, 3, 12) - kHour, Range(5, 12)},
      // New York's daylight-saving time begins on 8 March.
      {"America/New_York", Utc(2026, 3, 5) + 5 * kHour, Utc(2026, 3, 12) + 4 * kHour, Range(5, 12)},
      {"Asia/Tokyo", Utc(2026, 3, 10) - 9 * kHour, -1, Range(10, 14)},
  };
  m_now = Utc(2026, 3, 14, 12);
  for (const SCase& each : cases) {
    if (*each.zone != '\0') {
      ASSERT_TRUE(tndpokerlib::TndSetUserTimeZone(each.zone)) << each.zone;
    }
    Open(ShowData(Utc(2026, 3, 14), each.earliest, each.latest));
    EXPECT_EQ(Page().enabledDays, each.enabled) << each.zone << " " << each.earliest << "-" << each.latest;
    ASSERT_TRUE(m_calendar->Show(false));
    tndpokerlib::TndResetUserTimeZone();
  }
}

// A choice posts the start of that day in the user's zone (5 May at +60
// minutes: 4 May 23:00 UTC), closes the popup and is shown selected at the
// next opening; a day before the earliest bound posts nothing.
TEST_F(CalendarPopupTest, AChoicePostsTheDaysStartInTheUsersZoneAndCloses) {
  struct SCase {
    const char* zone;
    int64_t posted;
  };
  const SCase cases[] = {
      {"Africa/Lagos", Utc(2026, 5, 4, 23)},
      {"America/New_York", Utc(2026, 5, 5, 4)},
      {"Asia/Kolkata", Utc(2026, 5, 4, 18) + 1800},
  };
  for (const SCase& each : cases) {
    const CProcessZone processZone("Australia/Sydney");
    ASSERT_TRUE(tndpokerlib::TndSetUserTimeZone(each.zone)) << each.zone;
    m_now = Utc(2026, 5, 14, 12);
    Open(ShowData(Utc(2026, 5, 14), Utc(2026, 5, 3)));
    Posted();
    EXPECT_FALSE(Cell(CellOfDay(2))->IsTouchable()) << each.zone;
    EXPECT_EQ(Press(Cell(CellOfDay(2))), 0);
    EXPECT_TRUE(m_calendar->IsShown()) << "a day before the earliest bound is ignored";
    EXPECT_EQ(Press(Cell(CellOfDay(5))), 0);
    const std::vector<CSenderQueue::SMessage> posted = Posted();
    ASSERT_EQ(Ids(posted),
              (std::vector<uint32_t>{GM_TNDPOKER_HISTORY_DATE_SELECTED, GM_TNDPOKER_HISTORY_CALENDAR_POPUP_HIDDEN}))
        << each.zone;
    EXPECT_EQ(posted[0].data.ToUInt64(), static_cast<uint64_t>(each.posted)) << each.zone;
    EXPECT_FALSE(m_calendar->IsShown());
    EXPECT_FALSE(Named(kCalendar)->IsVisible());
    ASSERT_TRUE(m_calendar->Show(true));
    EXPECT_EQ(CellColor(CellOfDay(5)), kSelectedDay) << each.zone;
    EXPECT_EQ(CellColor(CellOfDay(6)), kNormalDay) << each.zone;
    ASSERT_TRUE(m_calendar->Show(false));
    tndpokerlib::TndResetUserTimeZone();
  }
}

// Shown and hidden announce themselves; a touch outside the popup closes
// it through the lobby's close layer, a touch on a day or the root does not.
TEST_F(CalendarPopupTest, AnnouncesItsStatesAndATouchOutsideClosesIt) {
  m_now = Utc(2026, 3, 14, 12);
  Posted();
  Open(ShowData(Utc(2026, 3, 10)));
  EXPECT_FALSE(m_calendar->Show(true));
  EXPECT_EQ(Ids(Posted()), std::vector<uint32_t>{GM_TNDPOKER_HISTORY_CALENDAR_POPUP_SHOWN});
  tndpokerlib::CTndOneTouchCloseUILayer layer;
  ASSERT_TRUE(layer.AddItem(m_calendar));
  layer.OnTouchMessage(Cell(CellOfDay(3)), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  layer.OnTouchMessage(Named(kCalendar), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage, CTndVariant());
  EXPECT_TRUE(m_calendar->IsShown());
  layer.OnTouchMessage(Named("historySubPageContainer"), tndpokerlib::CTndOneTouchCloseUILayer::kPressMessage,
                       CTndVariant());
  EXPECT_FALSE(m_calendar->IsShown());
  EXPECT_EQ(Ids(Posted()), std::vector<uint32_t>{GM_TNDPOKER_HISTORY_CALENDAR_POPUP_HIDDEN});
  EXPECT_EQ(Press(Cell(CellOfDay(3))), -1) << "a hidden popup takes no press";
}

// March 2026 drawn: the selected day's cell in the selected colour, the
// others in the normal one, enabled days in white text, disabled days in
// the grey of the popup's tag.
TEST_F(CalendarPopupTest, AMonthDrawnShowsTheDayColoursInItsPixels) {
  m_now = Utc(2026, 3, 14, 12);
  Open(ShowData(Utc(2026, 3, 10)));
  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "history_calendar_month.png");
  const auto bounds = [&](int32_t day) {
    libvint::SRect rect;
    Cell(CellOfDay(day))->GetBounds(nullptr, rect);
    return rect;
  };
  const auto count = [&](const libvint::SRect& rect, uint32_t argb, int32_t tolerance) {
    int32_t found = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      for (int32_t x = rect.left; x < rect.right; ++x) {
        const SPixel pixel = PixelAt(frame, x, y);
        const auto near = [&](int32_t value, int32_t shift) {
          return std::abs(value - static_cast<int32_t>((argb >> shift) & 0xFF)) <= tolerance;
        };
        if (near(pixel.r, 16) && near(pixel.g, 8) && near(pixel.b, 0)) ++found;
      }
    }
    return found;
  };
  const libvint::SRect selected = bounds(10);
  ASSERT_GT(selected.right - selected.left, 40);
  EXPECT_EQ(PixelAt(frame, selected.left + 2, selected.top + 2), (SPixel{0x2E, 0x7D, 0x32, 255}));
  const libvint::SRect enabled = bounds(9);
  EXPECT_EQ(PixelAt(frame, enabled.left + 2, enabled.top + 2), (SPixel{0x26, 0x34, 0x47, 255}));
  EXPECT_GT(count(enabled, kNormalText, 8), 10) << "white digits on an enabled day";
  const libvint::SRect disabled = bounds(20);
  EXPECT_EQ(count(disabled, kNormalText, 8), 0) << "no white digits on a disabled day";
  EXPECT_GT(count(disabled, kDisabledText, 8), 10) << "grey digits on a disabled day";
}

}  // namespace
}  // namespace historytest
