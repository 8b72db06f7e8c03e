#include "app/dashboard/dashboard_widget_control_mtt.h"

#include <ctime>
#include <string>

#include "app/dashboard/dashboard_values.h"
#include "app/dashboard/dashboard_widget_provider_mtt.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

// UTC seconds moved by the user's offset, floored at 0.
int64_t LocalSeconds(uint64_t utc) {
  const int64_t moved =
      TndDashboardSaturatingSum(static_cast<int64_t>(utc > INT64_MAX ? INT64_MAX : utc),
                                TndDashboardSaturatingProduct(tndpokerlib::TndGetUserTimeZoneOffsetMinutes(), 60));
  return moved < 0 ? 0 : moved;
}

// The UTC calendar fields of the seconds in `format`; empty when they have none.
TTndString<char> FormatUtc(int64_t seconds, const char* format) {
  const time_t when = static_cast<time_t>(seconds);
  tm fields{};
  if (gmtime_r(&when, &fields) == nullptr) return {};
  char text[32] = {};
  return strftime(text, sizeof text, format, &fields) > 0 ? TTndString<char>(text) : TTndString<char>();
}

int64_t UtcDay(int64_t seconds) { return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400; }

}  // namespace

bool CDashboardWidgetControlMTT::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  if (const CTndVariant* patterns = TndRecord::MemberPointer(&data, "mttRecordItemChildrenPatterns"))
    m_recordPatterns = patterns;
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderMTTInterfaceId, &found))
    return false;
  m_tournaments = static_cast<IDashboardWidgetProviderMTT*>(found);
  return true;
}

void CDashboardWidgetControlMTT::OnLayoutCreated(libvint::IStage*, int32_t orientation, SLayout& layout) {
  auto& mtt = static_cast<SMttLayout&>(layout);
  mtt.startDay = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextMTTStartDay"));
  const CTndVariant* patterns = TndRecord::MemberPointer(m_recordPatterns, orientation == 2 ? "landscape" : "portrait");
  for (int32_t n = 0;; ++n) {
    const std::string name = "RecordContainer" + std::to_string(n);
    libvint::CDisplayObject* container = FindUnder(layout, name.c_str());
    if (container == nullptr) break;
    SRow row;
    row.container = container;
    row.timeStart = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textTimeStart"));
    row.name = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textName"));
    // A name longer than its column ends in an ellipsis rather than under the buy-in.
    if (row.name != nullptr) row.name->SetShowTextNotFitIndicator(true);
    row.buyIn = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textBuyin"));
    mtt.rows.push_back(row);
  }
}

void CDashboardWidgetControlMTT::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SMttLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  std::vector<SDashboardTournamentEntry> entries;
  size_t filled = 0;
  if (m_tournaments != nullptr && m_tournaments->GetTournaments(entries)) {
    for (; filled < entries.size() && filled < layout->rows.size(); ++filled) {
      const SDashboardTournamentEntry& entry = entries[filled];
      SRow& row = layout->rows[filled];
      const int64_t local = LocalSeconds(entry.time);
      if (row.timeStart != nullptr) row.timeStart->SetText(FormatUtc(local, "%H:%M"));
      if (row.name != nullptr) row.name->SetText(entry.name);
      if (row.buyIn != nullptr && m_formatter != nullptr) row.buyIn->SetText(m_formatter->FormatAmount(entry.buyIn, 0));
      row.container->SetVisible(true);
      if (filled != 0 || layout->startDay == nullptr) continue;
      const int64_t now = TndDashboardSaturatingSum(platform::clock::WallUnixSeconds(), TndServerClockOffset.load());
      const int64_t start = static_cast<int64_t>(entry.time > INT64_MAX ? INT64_MAX : entry.time);
      const bool otherDay = UtcDay(now) != UtcDay(start);
      if (otherDay) layout->startDay->SetText(FormatUtc(local, "%d-%m-%Y"));
      layout->startDay->SetVisible(otherDay);
    }
  }
  for (size_t i = filled; i < layout->rows.size(); ++i) layout->rows[i].container->SetVisible(false);
}

int32_t CDashboardWidgetControlMTT::OnClick() {
  if (GetClickMessageId() <= 0) return 0;
  CTndVariant payload;
  const CTndVariant& tags = m_tournaments != nullptr ? m_tournaments->GetTags() : TndEmptyVariant();
  const bool listed =
      (tags.GetType() == CTndVariant::TYPE_VECTOR || tags.GetType() == CTndVariant::TYPE_MAP) && tags.Count() > 0;
  if (listed) {
    CTndVariant filter;
    filter.SetKey("tags", CTndVariant().DeepCopyFrom(tags));
    payload.SetKey("externalFilterSetupData", filter);
  }
  PostClickMessage(GetClickMessageId(), payload);
  return 0;
}
