#include "app/dashboard/dashboard_widget_provider_mtt.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace {

constexpr uint64_t kDay = 86400;

uint64_t TimeOf(const CTndVariant& tournament) { return TndRecord::UInt64Member(tournament, "time"); }

}  // namespace

CDashboardWidgetProviderMTT::CDashboardWidgetProviderMTT(STndDashboardContext context)
    : CDashboardWidgetProviderBase(std::move(context)) {
  m_tournamentsTable = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      Store(), tndpokerlib::kTournamentsDataTableGuid);
}

bool CDashboardWidgetProviderMTT::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId != nullptr && std::string(interfaceId) == kDashboardWidgetProviderMTTInterfaceId) {
    *out = static_cast<IDashboardWidgetProviderMTT*>(this);
    return true;
  }
  return CDashboardWidgetProviderBase::QueryInterface(interfaceId, out);
}

bool CDashboardWidgetProviderMTT::LoadSpecificConfig(const CTndVariant& entry) {
  if (m_tournamentsTable == nullptr) return false;
  const CTndVariant* tags = TndRecord::MemberPointer(entry, "tags");
  if (tags == nullptr || TndRecord::Elements(*tags).empty()) return false;
  m_tags = *tags;
  m_tagsFilter.SetKey("tags", m_tags);
  const CTndVariant* weekDays = TndRecord::MemberPointer(entry, "activeOnWeekDays");
  for (const TndVariantPtr& day : weekDays != nullptr ? TndRecord::Elements(*weekDays) : TndVariantVector()) {
    if (day) m_activeOnWeekDays.push_back(day->ToInt32());
  }
  std::sort(m_activeOnWeekDays.begin(), m_activeOnWeekDays.end());
  return true;
}

bool CDashboardWidgetProviderMTT::OnStart() {
  if (m_tournamentsTable == nullptr) return false;
  if (!m_activeOnWeekDays.empty()) {
    const int64_t now = Context().serverTimeSeconds ? Context().serverTimeSeconds() : 0;
    // Sunday counts as 7.
    int32_t weekDay = tndpokerlib::TndGetWeekday(now > 0 ? static_cast<uint64_t>(now) : 0);
    if (weekDay == 0) weekDay = 7;
    if (!std::binary_search(m_activeOnWeekDays.begin(), m_activeOnWeekDays.end(), weekDay)) return false;
  }
  m_waitingForData = true;
  return true;
}

void CDashboardWidgetProviderMTT::OnStop() {
  m_waitingForData = false;
  m_widgetShown = false;
  m_tournaments.clear();
}

int32_t CDashboardWidgetProviderMTT::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  if (!IsActive() || id != tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED) return -1;
  if (m_widgetShown || m_waitingForData) Refresh();
  if (m_waitingForData) {
    m_waitingForData = false;
    NotifyReady();
  }
  return -1;
}

void CDashboardWidgetProviderMTT::OnDashboardViewShown() {
  if (IsActive() && IsReady()) Refresh();
}

void CDashboardWidgetProviderMTT::OnWidgetShown() {
  if (m_widgetShown) return;
  m_widgetShown = true;
  Refresh();
}

bool CDashboardWidgetProviderMTT::GetTournaments(std::vector<SDashboardTournamentEntry>& out) {
  if (m_tournaments.empty()) return false;
  out = m_tournaments;
  return true;
}

void CDashboardWidgetProviderMTT::Refresh() {
  if (m_tournamentsTable == nullptr) return;
  std::vector<CTndVariant> list;
  m_tournamentsTable->GetTournaments(m_tagsFilter, &list);
  std::vector<SDashboardTournamentEntry> entries = Collect(list);
  const bool changed = entries.size() != m_tournaments.size() ||
                       (!entries.empty() && entries.front().trid != m_tournaments.front().trid);
  if (!changed) return;
  m_tournaments = std::move(entries);
  NotifyDataChanged();
}

std::vector<SDashboardTournamentEntry> CDashboardWidgetProviderMTT::Collect(std::vector<CTndVariant>& list) const {
  std::vector<SDashboardTournamentEntry> entries;
  if (list.empty()) return entries;
  std::stable_sort(list.begin(), list.end(),
                   [](const CTndVariant& a, const CTndVariant& b) { return TimeOf(a) < TimeOf(b); });
  const int64_t serverNow = Context().serverTimeSeconds ? Context().serverTimeSeconds() : 0;
  const uint64_t now = serverNow > 0 ? static_cast<uint64_t>(serverNow) : 0;
  uint64_t dayStart = now - now % kDay;
  uint64_t dayEnd = dayStart + kDay - 1;
  for (const CTndVariant& tournament : list) {
    const uint64_t time = TimeOf(tournament);
    if (time < dayStart) continue;
    if (time > dayEnd) {
      if (!m_activeOnWeekDays.empty() || !entries.empty()) break;
      dayStart = time - time % kDay;
      dayEnd = dayStart + (kDay - 1);
    }
    uint64_t closes = 0;
    const bool lateRegistration =
        TndRecord::ReadNumberMember(tournament, "registrationCloses", closes) == TndRecord::ENumberRead::FOUND &&
        now < closes;
    if (!(now < time) && !lateRegistration) continue;
    const uint64_t trid = TndRecord::UInt64Member(tournament, "trid");
    if (trid == 0) continue;
    entries.push_back({trid, time, TndRecord::TextOf(TndRecord::MemberPointer(tournament, "tname")),
                       TndRecord::Int64Member(tournament, "buyIn")});
    if (GetMaxRecords() > 0 && entries.size() == static_cast<size_t>(GetMaxRecords())) break;
  }
  return entries;
}
