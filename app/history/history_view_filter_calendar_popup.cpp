#include "app/history/history_view_filter_calendar_popup.h"

#include "app/common/app_message_ids.h"
#include "app/history/history_civil_date.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

uint32_t TagColor(const CTndVariant& tag, const char* key, uint32_t kept) {
  const CTndVariant* value = TndRecord::MemberPointer(tag, key);
  return value != nullptr ? libvint::TndParseColor(*value) : kept;
}

std::shared_ptr<libvint::CDisplayObject> ChildAt(const libvint::IDisplayObject* object, const TTndString<char>& path) {
  if (object == nullptr || path.empty()) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(libvint::TndGetChildByIndexPath(object, path));
}

// Without a known user zone, dates are taken in UTC.
int64_t UserOffsetSecondsAt(int64_t instant) {
  if (tndpokerlib::TndGetUserTimeZoneName().empty()) return 0;
  int32_t minutes = 0;
  TTndString<char> abbreviation;
  tndpokerlib::TndGetUserTimeZoneOffset(static_cast<uint64_t>(instant < 0 ? 0 : instant), minutes, abbreviation);
  return static_cast<int64_t>(minutes) * 60;
}

void LocalDate(int64_t instant, int64_t& year, int32_t& month, int32_t& day) {
  const int64_t local = instant + UserOffsetSecondsAt(instant);
  const int64_t days = local / kSecondsPerDay - (local % kSecondsPerDay < 0 ? 1 : 0);
  historydates::CivilFromDays(days, year, month, day);
}

libvint::CDisplayObject* AsObject(const std::shared_ptr<libvint::IDisplayObject>& object) {
  return dynamic_cast<libvint::CDisplayObject*>(object.get());
}

}  // namespace

CHistoryViewFilterCalendarPopup::CHistoryViewFilterCalendarPopup(const SLobbyHistoryServices& services)
    : m_services(services) {}

CHistoryViewFilterCalendarPopup::~CHistoryViewFilterCalendarPopup() = default;

bool CHistoryViewFilterCalendarPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_stage = root->GetStage();
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_name = root->GetName();
  if (libvint::CDisplayObject* object = AsObject(root)) object->SetVisible(false);
  m_shown = false;
  BuildLayout(m_stage);
  return true;
}

bool CHistoryViewFilterCalendarPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    Fill();
  }
  if (SCalendarLayout* layout = m_layouts.Current(); layout != nullptr && layout->root) layout->root->SetVisible(show);
  m_shown = show;
  PostFromStage(show ? GM_TNDPOKER_HISTORY_CALENDAR_POPUP_SHOWN : GM_TNDPOKER_HISTORY_CALENDAR_POPUP_HIDDEN,
                CTndVariant());
  return true;
}

void CHistoryViewFilterCalendarPopup::SetOrientation(int32_t, int32_t) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  SCalendarLayout* layout = m_layouts.Current();
  if (m_shown && layout != nullptr && layout->root) layout->root->SetVisible(false);
}

void CHistoryViewFilterCalendarPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  BuildLayout(stage);
  Fill();
  if (SCalendarLayout* layout = m_layouts.Current(); layout != nullptr && layout->root) layout->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CHistoryViewFilterCalendarPopup::GetRootObject() {
  const SCalendarLayout* layout = m_layouts.Current();
  return layout != nullptr ? layout->root : nullptr;
}

void CHistoryViewFilterCalendarPopup::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const tndpokerlib::CTndStageLock lock(stage);
  m_layouts.Bind(stage, [&](SCalendarLayout& layout) { return BindLayout(stage, layout); });
}

bool CHistoryViewFilterCalendarPopup::BindLayout(libvint::IStage* stage, SCalendarLayout& layout) {
  layout.root = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name));
  if (!layout.root) return false;
  const CTndVariant& tag = layout.root->GetTag();
  const TTndString<char> dayTextPattern = TndRecord::TextMember(tag, "dayOfMonthTextChildPattern");
  const TTndString<char> highlightPattern = TndRecord::TextMember(tag, "selectedDateHighlighObjChildPatter");
  m_normalTextColor = TagColor(tag, "normalTextColor", m_normalTextColor);
  m_disabledTextColor = TagColor(tag, "disabledTextColor", m_disabledTextColor);
  m_normalDayColor = TagColor(tag, "normalDayOfMonthColor", m_normalDayColor);
  m_selectedDayColor = TagColor(tag, "selectedDayOfMonthColor", m_selectedDayColor);
  layout.previous =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name + "ButtonPrevMonth"));
  layout.next =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name + "ButtonNextMonth"));
  layout.monthText =
      std::dynamic_pointer_cast<libvint::CTextField>(stage->FindObjectByNameShared(m_name + "MonthText"));
  for (int32_t index = 0;; ++index) {
    auto cell = std::dynamic_pointer_cast<libvint::CDisplayObject>(
        stage->FindObjectByNameShared(TTndString<char>::Format("%sDay%d", m_name.c_str(), index)));
    if (!cell) break;
    SCalendarCell entry;
    entry.highlight = ChildAt(cell.get(), highlightPattern);
    entry.text = std::dynamic_pointer_cast<libvint::CTextField>(ChildAt(cell.get(), dayTextPattern));
    entry.cell = std::move(cell);
    layout.cells.push_back(std::move(entry));
  }
  return true;
}

void CHistoryViewFilterCalendarPopup::SetShowData(const CTndVariant& data) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (const CTndVariant* preselected = TndRecord::MemberPointer(data, "preselectedDate")) {
    uint64_t day = 0;
    if (TndRecord::ReadNumber(preselected, day) == TndRecord::ENumberRead::FOUND) SetSelectedDate(day);
  }
  m_earliest = TndRecord::UInt64Member(data, "earliestSelectionDate", 0);
  m_latest = TndRecord::UInt64Member(data, "latestSelectionDate", std::numeric_limits<uint64_t>::max());
  if (m_shown) Fill();
}

void CHistoryViewFilterCalendarPopup::SetSelectedDate(uint64_t day) {
  if (day == m_selectedDay) return;
  m_selectedDay = day;
  int64_t year = 0;
  int32_t month = 0;
  int32_t dayOfMonth = 0;
  LocalDate(day > static_cast<uint64_t>(INT64_MAX / 2) ? 0 : static_cast<int64_t>(day), year, month, dayOfMonth);
  m_shownMonth = month - 1;
  m_shownYear = static_cast<int32_t>(year - 1900);
}

CHistoryViewFilterCalendarPopup::SToday CHistoryViewFilterCalendarPopup::Today() const {
  SToday today;
  const int64_t now = m_services.selector.ServerNow();
  LocalDate(now < 0 ? 0 : now, today.year, today.month, today.day);
  return today;
}

uint64_t CHistoryViewFilterCalendarPopup::DayStart(int32_t day) const {
  const int64_t midnight = historydates::UtcMidnight(m_shownYear + 1900, m_shownMonth + 1, day);
  // The midnight's own offset decides, found in two steps as around a
  // daylight-saving change the offset of the day's UTC midnight may differ.
  int64_t start = midnight - UserOffsetSecondsAt(midnight);
  start = midnight - UserOffsetSecondsAt(start);
  return start < 0 ? 0 : static_cast<uint64_t>(start);
}

bool CHistoryViewFilterCalendarPopup::IsDayDisabled(const SToday& today, int32_t day) const {
  const int64_t year = m_shownYear + 1900;
  const int32_t month = m_shownMonth + 1;
  if (year == today.year && month == today.month && day > today.day) return true;
  if (year == today.year - 1 && month == today.month && day < today.day) return true;
  // The bounds are day starts in the user's zone; so is the cell's, so a
  // western zone does not lose its earliest day.
  const uint64_t start = DayStart(day);
  return start < m_earliest || start > m_latest;
}

TTndString<char> CHistoryViewFilterCalendarPopup::MonthText() const {
  const TTndString<char> id = TTndString<char>::Format("common.text.monthFull.month%d", m_shownMonth + 1);
  libvint::CLangLocalizer* texts =
      m_services.selector.localizer != nullptr ? m_services.selector.localizer : libvint::TndFindLocalizer();
  const TTndString<char> name = texts != nullptr ? texts->GetText(id, false) : TTndString<char>();
  return TTndString<char>::Format("%s %d", name.c_str(), m_shownYear + 1900);
}

void CHistoryViewFilterCalendarPopup::Fill() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  SCalendarLayout* layout = m_layouts.Current();
  if (layout == nullptr || !layout->root) return;
  const SToday today = Today();
  int64_t selectedYear = 0;
  int32_t selectedMonth = 0;
  int32_t selectedDay = 0;
  LocalDate(m_selectedDay > static_cast<uint64_t>(INT64_MAX / 2) ? 0 : static_cast<int64_t>(m_selectedDay),
            selectedYear, selectedMonth, selectedDay);
  const int64_t year = m_shownYear + 1900;
  const int32_t month = m_shownMonth + 1;
  if (layout->monthText) layout->monthText->SetText(MonthText());
  if (layout->previous) layout->previous->SetVisible(year == today.year || month > today.month);
  if (layout->next) layout->next->SetVisible(year != today.year || month < today.month);
  // Weeks start on Monday.
  m_firstCellOffset = historydates::Weekday(year, month, 1) - 1;
  if (m_firstCellOffset < 0) m_firstCellOffset = 6;
  const int32_t length = historydates::DaysInMonth(year, month);
  int32_t day = 1;
  for (size_t j = 0; j < layout->cells.size(); ++j) {
    SCalendarCell& cell = layout->cells[j];
    if (static_cast<int32_t>(j) < m_firstCellOffset) {
      cell.cell->SetVisible(true);
      cell.cell->SetTouchable(false);
      if (cell.text) cell.text->SetText("");
      if (cell.highlight) cell.highlight->SetColor(m_normalDayColor);
      continue;
    }
    if (day > length) {
      cell.cell->SetVisible(false);
      continue;
    }
    const bool disabled = IsDayDisabled(today, day);
    const bool selected = year == selectedYear && month == selectedMonth && day == selectedDay;
    if (cell.text) {
      cell.text->SetText(TTndString<char>::Format("%d", day));
      cell.text->SetTextColor(disabled ? m_disabledTextColor : m_normalTextColor);
    }
    if (cell.highlight) cell.highlight->SetColor(selected ? m_selectedDayColor : m_normalDayColor);
    cell.cell->SetVisible(true);
    cell.cell->SetTouchable(!disabled);
    ++day;
  }
}

void CHistoryViewFilterCalendarPopup::MoveMonth(int32_t step) {
  m_shownMonth += step;
  if (m_shownMonth < 0) {
    m_shownMonth = 11;
    --m_shownYear;
  } else if (m_shownMonth > 11) {
    m_shownMonth = 0;
    ++m_shownYear;
  }
  Fill();
}

int32_t CHistoryViewFilterCalendarPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SCalendarLayout* layout = m_layouts.Current();
  if (!m_shown || layout == nullptr || !layout->root) return -1;
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    Fill();
    return -1;
  }
  if (id != platform::kMsgLeftButtonUp || sender == nullptr) return -1;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (layout->previous && sender == layout->previous.get()) return MoveMonth(-1), 0;
  if (layout->next && sender == layout->next.get()) return MoveMonth(1), 0;
  for (size_t j = 0; j < layout->cells.size(); ++j) {
    if (layout->cells[j].cell.get() != sender) continue;
    ChooseCell(j);
    return 0;
  }
  return -1;
}

void CHistoryViewFilterCalendarPopup::ChooseCell(size_t cell) {
  const int32_t day = static_cast<int32_t>(cell) - m_firstCellOffset + 1;
  const int64_t year = m_shownYear + 1900;
  if (day < 1 || day > historydates::DaysInMonth(year, m_shownMonth + 1)) return;
  // A disabled day is not touchable; a press that still names it is ignored.
  if (IsDayDisabled(Today(), day)) return;
  m_selectedDay = DayStart(day);
  PostFromStage(GM_TNDPOKER_HISTORY_DATE_SELECTED, TndRecord::UInt64Value(m_selectedDay));
  Show(false);
}

bool CHistoryViewFilterCalendarPopup::ContainsObject(libvint::IDisplayObject* object) {
  const SCalendarLayout* layout = m_layouts.Current();
  if (layout == nullptr || object == nullptr) return false;
  if (object == layout->root.get() || object == layout->previous.get() || object == layout->next.get()) return true;
  for (const SCalendarCell& cell : layout->cells) {
    if (object == cell.cell.get()) return true;
  }
  return false;
}

void CHistoryViewFilterCalendarPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}
