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

// Read unsigned, as the server sends it; without a time, 0.
uint64_t TimeOf(const tndpokerlib::STndTournamentListing& listing) {
  return listing.hasTime ? static_cast<uint64_t>(listing.time) : 0;
}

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
  // The table's published records, shared rather than copied, with the
  // members the walk reads already parsed into their listing.
  std::vector<tndpokerlib::TndTournamentRecordPtr> list;
  std::vector<tndpokerlib::TndTournamentRecordPtr> pinned;
  m_tournamentsTable->GetTournamentLists(m_tagsFilter, list, pinned);
  std::vector<SDashboardTournamentEntry> entries = Collect(list);
  const bool changed = entries.size() != m_tournaments.size() ||
                       (!entries.empty() && entries.front().trid != m_tournaments.front().trid);
  if (!changed) return;
  m_tournaments = std::move(entries);
  NotifyDataChanged();
}

std::vector<SDashboardTournamentEntry> CDashboardWidgetProviderMTT::Collect(
    const std::vector<tndpokerlib::TndTournamentRecordPtr>& list) const {
  std::vector<SDashboardTournamentEntry> entries;
  if (list.empty()) return entries;
  // Each start time is read once; the sort then compares plain numbers.
  std::vector<std::pair<uint64_t, const tndpokerlib::CTndTournamentRecord*>> byTime;
  byTime.reserve(list.size());
  for (const tndpokerlib::TndTournamentRecordPtr& record : list) {
    if (record) byTime.emplace_back(TimeOf(record->Listing()), record.get());
  }
  std::stable_sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const int64_t serverNow = Context().serverTimeSeconds ? Context().serverTimeSeconds() : 0;
  const uint64_t now = serverNow > 0 ? static_cast<uint64_t>(serverNow) : 0;
  uint64_t dayStart = now - now % kDay;
  uint64_t dayEnd = dayStart + kDay - 1;
  for (const auto& [time, record] : byTime) {
    const tndpokerlib::STndTournamentListing& listing = record->Listing();
    if (time < dayStart) continue;
    if (time > dayEnd) {
      if (!m_activeOnWeekDays.empty() || !entries.empty()) break;
      dayStart = time - time % kDay;
      dayEnd = dayStart + (kDay - 1);
    }
    const bool lateRegistration = listing.hasRegistrationCloses && listing.registrationCloses > 0 &&
                                  now < static_cast<uint64_t>(listing.registrationCloses);
    if (!(now < time) && !lateRegistration) continue;
    if (listing.rowId == 0) continue;
    CTndVariant name;
    record->FindMember("tname", name);
    entries.push_back({listing.rowId, time, TndRecord::Text(name), listing.hasBuyIn ? listing.buyIn : 0});
    if (GetMaxRecords() > 0 && entries.size() == static_cast<size_t>(GetMaxRecords())) break;
  }
  return entries;
}
