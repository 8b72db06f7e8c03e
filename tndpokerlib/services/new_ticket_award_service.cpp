#include "tndpokerlib/services/new_ticket_award_service.h"

#include <algorithm>
#include <string>
#include <utility>

#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

namespace {

using Text = TTndString<char>;

using TndRecord::Member;
using TndRecord::MemberPointer;

bool IsArray(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

using TndRecord::TextOf;

Text AsciiLower(Text text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool Contains(const Text& text, const Text& part) { return part.empty() || text.find(part) != Text::npos; }
bool StartsWith(const Text& text, const Text& prefix) { return prefix.empty() || text.rfind(prefix, 0) == 0; }

bool ListsId(const CTndVariant& ids, int32_t id) {
  if (ids.GetType() != CTndVariant::TYPE_VECTOR) return false;
  for (const TndVariantPtr& element : ids.GetVector())
    if (element != nullptr && element->ToInt32() == id) return true;
  return false;
}

// Where a record's keys come from: the override object of its id, its filter
// and the record itself, in the order the configuration gives them.
class CRecordSource {
 public:
  CRecordSource(const CTndVariant& definition, const CTndVariant& overrides, int32_t id)
      : m_definition(definition),
        m_override(Member(overrides, std::to_string(id).c_str())),
        m_filter(MemberPointer(definition, "ticketFilter")),
        m_overrideFilter(Member(m_override, "ticketFilter")) {}

  bool HasFilter() const { return m_filter != nullptr; }
  // The filter key of the override filter when present there, else of the record's filter.
  const CTndVariant* FilterKey(const char* key) const {
    if (m_filter == nullptr) return nullptr;
    if (const CTndVariant* overridden = MemberPointer(m_overrideFilter, key)) return overridden;
    return MemberPointer(*m_filter, key);
  }
  // The key of the override object when present there, else `fallback`.
  const CTndVariant* OverriddenKey(const char* key, const CTndVariant* fallback) const {
    if (const CTndVariant* overridden = MemberPointer(m_override, key)) return overridden;
    return fallback;
  }
  const CTndVariant* OverrideFilterKey(const char* key) const { return MemberPointer(m_overrideFilter, key); }
  const CTndVariant* RecordKey(const char* key) const { return MemberPointer(m_definition, key); }
  const CTndVariant* OwnFilterKey(const char* key) const {
    return m_filter != nullptr ? MemberPointer(*m_filter, key) : nullptr;
  }

 private:
  const CTndVariant& m_definition;
  const CTndVariant& m_override;
  const CTndVariant* m_filter;
  const CTndVariant& m_overrideFilter;
};

std::vector<Text> PromoCodes(const CTndVariant* value) {
  std::vector<Text> codes;
  if (value == nullptr) return codes;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    codes.push_back(value->GetStringRef());
  } else if (IsArray(value)) {
    for (const TndVariantPtr& element : value->GetVector()) codes.push_back(TextOf(element.get()));
  }
  return codes;
}

// Broadcast elements [id, payload]; ids outside the client's ranges are logged and skipped.
void ReadBroadcasts(const CTndVariant* value, CTndNewTicketAwardService::AwardRecord& record, int32_t recordId) {
  if (!IsArray(value)) return;
  for (const TndVariantPtr& element : value->GetVector()) {
    if (!IsArray(element.get()) || element->Count() == 0) continue;
    uint32_t id = 0;
    if (!TndReadMessageId(*element->GetVector()[0], id)) {
      libvint::TndEngineLog(
          Text::Format("[CTndNewTicketAwardService::Start] record %d: broadcast id skipped", recordId));
      continue;
    }
    CTndVariant payload;
    if (element->Count() >= 2 && element->GetVector()[1] != nullptr &&
        element->GetVector()[1]->GetType() == CTndVariant::TYPE_MAP)
      payload.DeepCopyFrom(*element->GetVector()[1]);
    else
      payload = CTndVariant(TndVariantMap{});
    record.broadcasts.emplace_back(id, std::move(payload));
  }
}

void ReadCompletions(const CTndVariant* value, CTndNewTicketAwardService::AwardRecord& record, int32_t recordId) {
  if (!IsArray(value)) return;
  for (const TndVariantPtr& element : value->GetVector()) {
    uint32_t id = 0;
    if (element != nullptr && TndReadMessageId(*element, id)) {
      record.completions.push_back(id);
      continue;
    }
    libvint::TndEngineLog(
        Text::Format("[CTndNewTicketAwardService::Start] record %d: completion id skipped", recordId));
  }
}

CTndNewTicketAwardService::AwardRecord BuildRecord(const CRecordSource& source, int32_t id, bool tournaments) {
  CTndNewTicketAwardService::AwardRecord record;
  if (const CTndVariant* once = source.OverriddenKey("checkOnceOnStart", source.RecordKey("checkOnceOnStart")))
    record.checkOnceOnStart = once->ToBool();
  ReadBroadcasts(source.RecordKey("broadcastMsgId"), record, id);
  ReadCompletions(source.RecordKey("completionMsgId"), record, id);
  if (!source.HasFilter()) return record;
  record.nameStartsWith = TextOf(source.FilterKey("nameStartsWith"));
  record.nameConsists = TextOf(source.FilterKey("nameConsists"));
  record.nameStartsWithNoCase = AsciiLower(TextOf(source.FilterKey("nameStartsWithNoCase")));
  record.nameConsistsNoCase = AsciiLower(TextOf(source.FilterKey("nameConsistsNoCase")));
  if (const CTndVariant* from = source.FilterKey("timeCreatedFrom")) record.timeCreatedFrom = from->ToUInt64();
  if (const CTndVariant* upTo = source.FilterKey("timeCreatedUpTo")) record.timeCreatedUpTo = upTo->ToUInt64();
  if (tournaments) {
    if (const CTndVariant* include = source.FilterKey("ticketsInclusiveTags"))
      record.inclusiveTags.DeepCopyFrom(*include);
    const CTndVariant* exclude = source.OverrideFilterKey("ticketsExclusiveTags");
    if (exclude == nullptr) exclude = source.RecordKey("ticketsExclusiveTags");
    if (exclude != nullptr) record.exclusiveTags.DeepCopyFrom(*exclude);
    return record;
  }
  if (const CTndVariant* turnOver = source.OverriddenKey("currentTurnOver", source.OwnFilterKey("currentTurnOver")))
    record.currentTurnOver = turnOver->ToInt32();
  record.gameType = TextOf(source.FilterKey("gameType"));
  record.gameVariant = TextOf(source.FilterKey("gameVariant"));
  record.promoCodes = PromoCodes(source.FilterKey("promoCode"));
  return record;
}

bool MatchesCreationAndName(const CTndNewTicketAwardService::AwardRecord& record, uint64_t created, const Text& name) {
  if (record.timeCreatedFrom != 0 && record.timeCreatedFrom > created) return false;
  if (record.timeCreatedUpTo != 0 && record.timeCreatedUpTo < created) return false;
  if (!StartsWith(name, record.nameStartsWith) || !Contains(name, record.nameConsists)) return false;
  const Text lower = AsciiLower(name);
  return StartsWith(lower, record.nameStartsWithNoCase) && Contains(lower, record.nameConsistsNoCase);
}

bool AttributeDiffers(const TndVariantMap& attributes, const char* key, const Text& wanted) {
  if (wanted.empty()) return false;
  auto found = attributes.find(key);
  if (found == attributes.end() || found->second == nullptr) return false;
  return TextOf(found->second.get()) != wanted;
}

bool MatchesCashGameTicket(const CTndNewTicketAwardService::AwardRecord& record,
                           const __SCashGamesTicketDBTableRecord__& ticket) {
  if (ticket.statusCode != 0) return false;
  if (record.currentTurnOver >= 0 && static_cast<uint32_t>(record.currentTurnOver) != ticket.flopsPlayed) return false;
  if (AttributeDiffers(ticket.attributes, "game", record.gameType)) return false;
  if (AttributeDiffers(ticket.attributes, "variant", record.gameVariant)) return false;
  if (!record.promoCodes.empty() &&
      std::find(record.promoCodes.begin(), record.promoCodes.end(), ticket.extraText) == record.promoCodes.end())
    return false;
  return MatchesCreationAndName(record, ticket.created, ticket.name);
}

}  // namespace

CTndNewTicketAwardService::CTndNewTicketAwardService(const STndClientServicesContext& context)
    : m_context(context), m_progress(TndVariantMap{}) {}

CTndNewTicketAwardService::~CTndNewTicketAwardService() = default;

bool CTndNewTicketAwardService::Init(const CTndVariant& configuration) {
  const CTndVariant* section = MemberPointer(configuration, kSectionKey);
  if (section == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  m_userSettings = FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
  m_tournamentTickets = FindTable<ITndPokerDBTournamentTicketsTable>(store, kTournamentTicketsTableGuid);
  m_cashGameTickets = FindTable<ITndPokerDBCashGamesTicketsTable>(store, kCashGamesTicketsTableGuid);
  m_requestCashGamesTickets = Member(*section, "requestCashGamesTickets").ToBool();
  m_requestTournamentsTickets = Member(*section, "requestTournamentsTickets").ToBool();
  m_cashGameDefinitions.DeepCopyFrom(Member(*section, "cashgames"));
  m_tournamentDefinitions.DeepCopyFrom(Member(*section, "tournaments"));
  auto* appConfig = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
  CTndVariant overrides;
  if (appConfig != nullptr && appConfig->GetValue(kSectionKey, overrides)) {
    if (IsArray(MemberPointer(overrides, "disableCashGamesRecords")))
      m_disableCashGamesRecords.DeepCopyFrom(*MemberPointer(overrides, "disableCashGamesRecords"));
    if (IsArray(MemberPointer(overrides, "disableTournamentsRecords")))
      m_disableTournamentsRecords.DeepCopyFrom(*MemberPointer(overrides, "disableTournamentsRecords"));
    m_overrides.DeepCopyFrom(Member(overrides, "records"));
  }
  return true;
}

void CTndNewTicketAwardService::Shutdown() { Stop(); }

bool CTndNewTicketAwardService::Start() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_active) return false;
    BuildRecords(m_cashGameDefinitions, m_disableCashGamesRecords, false, m_cashGameRecords);
    m_awaitingFirstCashCheck = false;
    if (m_requestCashGamesTickets && m_cashGameTickets != nullptr) {
      if (m_context.sendGetCgTickets) m_context.sendGetCgTickets();
      m_awaitingFirstCashCheck = !m_cashGameRecords.empty();
    }
    BuildRecords(m_tournamentDefinitions, m_disableTournamentsRecords, true, m_tournamentRecords);
    m_awaitingFirstTournamentCheck = false;
    if (m_requestTournamentsTickets && m_tournamentTickets != nullptr) {
      if (m_context.sendGetTourTickets) m_context.sendGetTourTickets();
      m_awaitingFirstTournamentCheck = !m_tournamentRecords.empty();
    }
    m_active = true;
    if (!m_awaitingFirstCashCheck && !m_awaitingFirstTournamentCheck) {
      Post(VRM_TNDPOKERLIB_NEW_TICKET_CHECK_DONE, CTndVariant());
      StopLocked();
    } else if (m_userSettings != nullptr && m_userSettings->IsSynchronized()) {
      LoadProgress();
    }
  }
  FlushPosts();
  return true;
}

bool CTndNewTicketAwardService::Stop() {
  bool stopped = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    stopped = StopLocked();
  }
  FlushPosts();
  return stopped;
}

bool CTndNewTicketAwardService::StopLocked() {
  if (!m_active) return false;
  if (m_userSettings != nullptr && m_progress.Count() > 0) {
    m_userSettings->SetValue(kProgressKey, m_progress);
    m_progress = CTndVariant(TndVariantMap{});
  }
  m_cashGameRecords.clear();
  m_tournamentRecords.clear();
  m_pendingCompletions.clear();
  m_progressLoaded = false;
  m_cashTicketsChanged = false;
  m_tournamentTicketsChanged = false;
  m_active = false;
  return true;
}

int32_t CTndNewTicketAwardService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_active) return -1;
    if (id == VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED) {
      OnTicketsUpdatedLocked(true);
    } else if (id == VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED) {
      OnTicketsUpdatedLocked(false);
    } else if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
      if (!m_progressLoaded && m_userSettings != nullptr && m_userSettings->IsSynchronized()) {
        LoadProgress();
        if (m_tournamentTicketsChanged) OnTicketsUpdatedLocked(true);
        if (m_active && m_cashTicketsChanged) OnTicketsUpdatedLocked(false);
      }
    } else if (auto pending = m_pendingCompletions.find(id); pending != m_pendingCompletions.end()) {
      m_progress.SetKey(std::to_string(pending->second.recordId).c_str(), pending->second.created);
      m_pendingCompletions.erase(pending);
      SaveProgress();
    }
  }
  FlushPosts();
  return -1;
}

void CTndNewTicketAwardService::OnCashGameTicketsUpdated() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    OnTicketsUpdatedLocked(false);
  }
  FlushPosts();
}

void CTndNewTicketAwardService::OnTournamentTicketsUpdated() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    OnTicketsUpdatedLocked(true);
  }
  FlushPosts();
}

void CTndNewTicketAwardService::OnTicketsUpdatedLocked(bool tournaments) {
  (tournaments ? m_tournamentTicketsChanged : m_cashTicketsChanged) = true;
  if (!m_progressLoaded) return;
  bool& awaiting = tournaments ? m_awaitingFirstTournamentCheck : m_awaitingFirstCashCheck;
  const bool firstCheck = awaiting;
  if (tournaments)
    CheckTournamentTicketsLocked(firstCheck);
  else
    CheckCashGameTicketsLocked(firstCheck);
  if (!firstCheck) return;
  awaiting = false;
  if (tournaments ? m_awaitingFirstCashCheck : m_awaitingFirstTournamentCheck) return;
  Post(VRM_TNDPOKERLIB_NEW_TICKET_CHECK_DONE, CTndVariant());
  if (m_cashGameRecords.empty() && m_tournamentRecords.empty() && m_pendingCompletions.empty()) StopLocked();
}

void CTndNewTicketAwardService::CheckCashGameTickets(bool firstCheck) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CheckCashGameTicketsLocked(firstCheck);
  }
  FlushPosts();
}

void CTndNewTicketAwardService::CheckTournamentTickets(bool firstCheck) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CheckTournamentTicketsLocked(firstCheck);
  }
  FlushPosts();
}

// Removing a "checkOnceOnStart" record takes the iterator erase gives back, and
// nothing inside the walk can stop the service: its posts wait for FlushPosts.
void CTndNewTicketAwardService::CheckCashGameTicketsLocked(bool firstCheck) {
  if (m_cashGameRecords.empty() || m_cashGameTickets == nullptr) return;
  std::vector<__SCashGamesTicketDBTableRecord__> tickets;
  m_cashGameTickets->GetTickets(tickets, 0, Text(), Text(), false);
  for (auto record = m_cashGameRecords.begin(); record != m_cashGameRecords.end();) {
    const uint64_t last = Member(m_progress, std::to_string(record->first).c_str()).ToUInt64();
    uint64_t newest = last;
    std::vector<SNewTicket> found;
    for (const __SCashGamesTicketDBTableRecord__& ticket : tickets) {
      if (!MatchesCashGameTicket(record->second, ticket) || ticket.id == 0 || ticket.created <= last) continue;
      found.push_back({ticket.id, ticket.maximumStake, ticket.expires});
      newest = std::max(newest, ticket.created);
    }
    Announce(record->first, record->second, found, newest, true);
    record = firstCheck && record->second.checkOnceOnStart ? m_cashGameRecords.erase(record) : std::next(record);
  }
}

void CTndNewTicketAwardService::CheckTournamentTicketsLocked(bool firstCheck) {
  if (m_tournamentRecords.empty() || m_tournamentTickets == nullptr) return;
  for (auto record = m_tournamentRecords.begin(); record != m_tournamentRecords.end();) {
    std::vector<__STournamentTicketDBTableRecord__> tickets;
    m_tournamentTickets->GetTicketsByTags(tickets, record->second.inclusiveTags, record->second.exclusiveTags, true);
    const uint64_t last = Member(m_progress, std::to_string(record->first).c_str()).ToUInt64();
    uint64_t newest = last;
    std::vector<SNewTicket> found;
    for (const __STournamentTicketDBTableRecord__& ticket : tickets) {
      if (!MatchesCreationAndName(record->second, ticket.created, ticket.name) || ticket.id == 0 ||
          ticket.created <= last)
        continue;
      found.push_back({ticket.id, static_cast<uint64_t>(ticket.amount), ticket.expires});
      newest = std::max(newest, ticket.created);
    }
    Announce(record->first, record->second, found, newest, false);
    record = firstCheck && record->second.checkOnceOnStart ? m_tournamentRecords.erase(record) : std::next(record);
  }
}

void CTndNewTicketAwardService::Announce(int32_t recordId, const AwardRecord& record, std::vector<SNewTicket>& tickets,
                                         uint64_t newest, bool withCount) {
  if (tickets.empty() || record.broadcasts.empty()) return;
  std::stable_sort(tickets.begin(), tickets.end(), [](const SNewTicket& a, const SNewTicket& b) {
    return a.sortKey != b.sortKey ? a.sortKey > b.sortKey : a.expires < b.expires;
  });
  bool alreadyPending = false;
  for (uint32_t completion : record.completions) {
    const bool added = m_pendingCompletions.emplace(completion, SPendingCompletion{recordId, newest}).second;
    alreadyPending = alreadyPending || !added;
  }
  if (alreadyPending) return;
  for (const auto& [id, payload] : record.broadcasts) {
    CTndVariant data;
    data.DeepCopyFrom(payload);
    data.SetKey("ticketId", static_cast<uint64_t>(tickets.front().id));
    if (withCount) data.SetKey("newTicketsCount", static_cast<int32_t>(tickets.size()));
    Post(id, data);
  }
  if (!record.completions.empty()) return;
  m_progress.SetKey(std::to_string(recordId).c_str(), newest);
  SaveProgress();
}

void CTndNewTicketAwardService::BuildRecords(const CTndVariant& definitions, const CTndVariant& disabled,
                                             bool tournaments, std::map<int32_t, AwardRecord>& out) const {
  out.clear();
  if (definitions.GetType() != CTndVariant::TYPE_VECTOR) return;
  for (const TndVariantPtr& definition : definitions.GetVector()) {
    const CTndVariant* idValue = definition != nullptr ? MemberPointer(*definition, "id") : nullptr;
    if (idValue == nullptr) continue;
    int32_t id = idValue->ToInt32();
    if (ListsId(disabled, id)) id = 0;
    if (id <= 0) continue;
    const CRecordSource source(*definition, m_overrides, id);
    if (tournaments && source.OwnFilterKey("ticketsInclusiveTags") == nullptr) continue;
    out[id] = BuildRecord(source, id, tournaments);
  }
}

void CTndNewTicketAwardService::LoadProgress() {
  CTndVariant stored;
  m_progress = CTndVariant(TndVariantMap{});
  if (m_userSettings->GetValue(kProgressKey, stored) && stored.GetType() == CTndVariant::TYPE_MAP)
    m_progress.DeepCopyFrom(stored);
  m_progressLoaded = true;
}

void CTndNewTicketAwardService::SaveProgress() {
  if (m_userSettings != nullptr) m_userSettings->SetValue(kProgressKey, m_progress);
}

void CTndNewTicketAwardService::Post(uint32_t id, const CTndVariant& data) {
  std::lock_guard<std::mutex> lock(m_outboxMutex);
  m_outbox.push_back({id, data});
}

// Outside the service's lock: a receiver may call back into the service.
void CTndNewTicketAwardService::FlushPosts() {
  std::vector<SPost> posts;
  {
    std::lock_guard<std::mutex> lock(m_outboxMutex);
    posts.swap(m_outbox);
  }
  if (m_context.poster == nullptr) return;
  for (const SPost& post : posts) m_context.poster->PostToAllWindows(post.id, post.data);
}

}  // namespace tndpokerlib
