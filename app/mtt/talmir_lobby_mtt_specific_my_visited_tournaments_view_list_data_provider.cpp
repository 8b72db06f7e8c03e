#include "app/mtt/talmir_lobby_mtt_specific_my_visited_tournaments_view_list_data_provider.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr const char* kChildKeys[] = {"textTourName", "textTourStatus", "buttonClose"};

bool IsFilledRecord(const CTndVariant* value) { return value != nullptr && IsMap(*value) && value->Count() > 0; }

uint64_t IdOf(const CTndVariant& record) { return TndRecord::UInt64Member(record, "trid", 0); }

// A time the record gives; false without one.
bool TimeOf(const CTndVariant& record, const char* key, int64_t& out) {
  return TndRecord::ReadNumberMember(record, key, out) == TndRecord::ENumberRead::FOUND;
}

libvint::CDisplayObject* ChildAt(libvint::CDisplayObject& row, const std::vector<int64_t>& path) {
  if (path.empty()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(&row, path).get());
}

}  // namespace

CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::
    CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider(tndpokerlib::ITndPokerDBTournamentsDataTable* table,
                                                                    libvint::CLangLocalizer* localizer,
                                                                    std::function<int64_t()> serverNow)
    : m_table(table), m_localizer(localizer), m_serverNow(std::move(serverNow)) {}

bool CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::LoadDefinition(const CTndVariant& definitions,
                                                                                     const TTndString<char>& prefix) {
  if (!IsMap(definitions) || prefix.empty()) return false;
  const CTndVariant* config = MemberPointer(definitions, (prefix + "Config").c_str());
  const CTndVariant* landscape = MemberPointer(definitions, (prefix + "ItemLandscape").c_str());
  if (config == nullptr || !IsFilledRecord(landscape)) return false;
  const std::lock_guard lock(m_mutex);
  m_landscapeItem = *landscape;
  const CTndVariant* portrait = MemberPointer(definitions, (prefix + "ItemPortrait").c_str());
  // The desktop has no portrait layout of its own.
  m_portraitItem = IsFilledRecord(portrait) ? *portrait : *landscape;
  const CTndVariant& patterns = Member(*config, "childrenPatterns");
  const char* orientations[] = {"portrait", "landscape"};
  for (size_t side = 0; side < m_paths.size(); ++side) {
    const CTndVariant* paths = MemberPointer(patterns, orientations[side]);
    if (paths == nullptr) continue;
    for (size_t child = 0; child < kChildCount; ++child)
      m_paths[side][child] =
          tndpokerlib::TndParseSlashSeparatedIntegers(TndRecord::Text(Member(*paths, kChildKeys[child])));
  }
  const CTndVariant& colors = Member(*config, "colors");
  if (const CTndVariant* color = MemberPointer(colors, "itemDefault")) {
    m_defaultColor = TndRecord::UInt32(*color);
    m_selectedColor = m_defaultColor;
  }
  if (const CTndVariant* color = MemberPointer(colors, "itemSelected")) m_selectedColor = TndRecord::UInt32(*color);
  m_entries.reserve(8);
  return true;
}

bool CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::SetOrientation(int32_t orientation) {
  const std::lock_guard lock(m_mutex);
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  return true;
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::SetTimeZoneOffset(int32_t seconds) {
  const std::lock_guard lock(m_mutex);
  m_timeZoneOffset = seconds;
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::SetCountdownThreshold(int64_t seconds) {
  const std::lock_guard lock(m_mutex);
  m_countdownThreshold = seconds;
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return static_cast<int32_t>(m_entries.size());
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetItemId(int32_t position) {
  return static_cast<int32_t>(GetTournamentIdAt(position));
}

uint64_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetTournamentIdAt(int32_t position) const {
  const std::lock_guard lock(m_mutex);
  if (position < 0 || static_cast<size_t>(position) >= m_entries.size()) return 0;
  return IdOf(m_entries[static_cast<size_t>(position)]);
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetSelectedIndex() const {
  const std::lock_guard lock(m_mutex);
  return m_selected;
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::SetSelectedIndex(int32_t index) {
  const std::lock_guard lock(m_mutex);
  m_selected = index;
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Clear() {
  {
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_selected = -1;
  }
  NotifyDataSetChanged();
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::AddTournament(const CTndVariant& record) {
  const uint64_t id = IdOf(record);
  if (id == 0) return -1;
  const std::lock_guard lock(m_mutex);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (IdOf(m_entries[i]) != id) continue;
    m_entries[i] = record;
    return static_cast<int32_t>(i);
  }
  m_entries.insert(m_entries.begin(), record);
  if (m_selected >= 0) ++m_selected;
  // Kept in memory for the whole session: the oldest visit goes.
  if (m_entries.size() > kMaxEntries) {
    m_entries.pop_back();
    if (m_selected >= static_cast<int32_t>(kMaxEntries)) m_selected = -1;
  }
  return 0;
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::SelectionAfterErase(size_t erased) const {
  if (m_entries.empty()) return -1;
  const int32_t fallback = erased > 0 ? static_cast<int32_t>(erased) - 1 : 0;
  return m_selected > fallback ? m_selected - 1 : m_selected;
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::RemoveTournament(uint64_t id) {
  if (id == 0) return -1;
  const std::lock_guard lock(m_mutex);
  const auto found =
      std::find_if(m_entries.begin(), m_entries.end(), [id](const CTndVariant& entry) { return IdOf(entry) == id; });
  if (found == m_entries.end()) return -1;
  const size_t erased = static_cast<size_t>(found - m_entries.begin());
  m_entries.erase(found);
  if (m_entries.empty()) return -1;
  return erased > 0 ? static_cast<int32_t>(erased) - 1 : 0;
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Refresh() {
  const std::lock_guard lock(m_mutex);
  int32_t result = -1;
  for (size_t i = 0; i < m_entries.size();) {
    CTndVariant current;
    if (m_table == nullptr || !m_table->GetTournament(IdOf(m_entries[i]), current) || !IsMap(current) ||
        current.Count() == 0) {
      ++i;
      continue;
    }
    const bool gone = current.HasKey("removed") || TndRecord::Text(Member(current, "tournamentStatus")) == "CANCELLED";
    if (!gone) {
      m_entries[i++] = current;
      continue;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    const int32_t selected = SelectionAfterErase(i);
    if (m_selected >= static_cast<int32_t>(i) || selected < 0) result = selected;
    m_selected = selected;
  }
  return result;
}

TTndString<char> CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Text(const char* id) const {
  libvint::CLangLocalizer* localizer = m_localizer;
  return localizer != nullptr ? localizer->GetText(id, false) : TTndString<char>(id);
}

// Signed 64-bit, so that a record's times never wrap; a negative span shows as 0.
TTndString<char> CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::Duration(int64_t seconds) const {
  TTndString<char> out;
  const int64_t clamped = std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max());
  tndpokerlib::TndFormatHoursMinutes(static_cast<int32_t>(clamped), Text("units.h"), Text("units.m"), out);
  return out;
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::FormatStatus(const CTndVariant& record,
                                                                                   TTndString<char>& label,
                                                                                   TTndString<char>& value) const {
  label.clear();
  value.clear();
  int64_t start = 0;
  if (!TimeOf(record, "time", start)) return;
  const int64_t now = m_serverNow ? m_serverNow() : 0;
  const int64_t threshold = m_countdownThreshold;
  auto date = [this](int64_t time) {
    return tndpokerlib::TndFormatDateTime(static_cast<uint64_t>(std::max<int64_t>(time, 0)), m_timeZoneOffset,
                                          m_localizer);
  };
  int64_t opens = 0;
  if (now < start && TimeOf(record, "registrationOpens", opens) && now < opens) {
    const bool soon = opens - now < threshold;
    label = Text(soon ? "scheduleNew.regStartsIn" : "scheduleNew.regStarts");
    value = soon ? Duration(opens - now) : date(opens);
    return;
  }
  if (now < start) {
    const bool soon = start - now < threshold;
    label = Text(soon ? "scheduleNew.startsIn" : "scheduleNew.starts");
    value = soon ? Duration(start - now) : date(start);
    return;
  }
  if (TndRecord::Text(Member(record, "tournamentStatus")) == "ENDED") {
    label = Text("scheduleNew.ranFor");
    int64_t ended = 0;
    if (TimeOf(record, "tournamentEnded", ended)) value = Duration(ended - start);
    return;
  }
  int64_t closes = 0;
  if (TimeOf(record, "registrationCloses", closes) && closes >= now) {
    label = Text("scheduleNew.lateRegEnds");
    value = Duration(closes - now);
    return;
  }
  label = Text("scheduleNew.runningFor");
  value = Duration(now - start);
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  const std::lock_guard lock(m_mutex);
  libvint::CDisplayObjectsCreator* creator = GetCreator();
  if (creator == nullptr || position < 0 || static_cast<size_t>(position) >= m_entries.size()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> row = reuse;
  if (!row) row = creator->CreateFromDefinition(m_orientation == 2 ? m_landscapeItem : m_portraitItem);
  if (!row) return nullptr;
  const CTndVariant& record = m_entries[static_cast<size_t>(position)];
  const TPaths& paths = m_paths[m_orientation == 2 ? 1 : 0];
  const uint32_t color = position == m_selected ? m_selectedColor : m_defaultColor;
  if (auto* name = dynamic_cast<libvint::CTextField*>(ChildAt(*row, paths[kName]))) {
    name->SetText(TndRecord::Text(Member(record, "tname")));
    name->SetColor(color);
  }
  if (auto* status = dynamic_cast<libvint::CTextField*>(ChildAt(*row, paths[kStatus]))) {
    TTndString<char> label;
    TTndString<char> value;
    FormatStatus(record, label, value);
    status->SetText(label + " " + value);
    status->SetColor(color);
  }
  if (libvint::CDisplayObject* close = ChildAt(*row, paths[kClose]); close != nullptr && record.HasKey("trid")) {
    CTndVariant tag = IsMap(close->GetTag()) ? close->GetTag() : CTndVariant(TndVariantMap{});
    tag.SetKey("tournamentId", Member(record, "trid"));
    close->SetTag(tag);
  }
  return row;
}
