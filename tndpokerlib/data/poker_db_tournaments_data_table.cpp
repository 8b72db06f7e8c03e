#include "tndpokerlib/data/poker_db_tournaments_data_table.h"

#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/event_dispatcher.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::ArrayHoldsText;
using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;
using TndRecord::UInt64Value;

namespace {

TTndString<char> LowerAscii(const TTndString<char>& text) {
  TTndString<char> lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// One member of a packed record, empty without it.
CTndVariant PackedMember(const CTndTournamentRecord& record, const char* key) {
  CTndVariant member;
  record.FindMember(key, member);
  return member;
}

bool HasAllTags(const STndTournamentListing& listing, const std::vector<TTndString<char>>& tags) {
  for (const TTndString<char>& tag : tags)
    if (!listing.HasTag(tag.c_str())) return false;
  return true;
}

// A tournament not ended whose registration is open now: before the start
// from "registrationOpens", after it until "registrationCloses". Read from a
// listing or from the query's side-by-side keys.
template <class TKeys>
bool IsRegistrationOpen(const TKeys& listing, int64_t now) {
  if (listing.ended || !listing.hasTime) return false;
  if (now < listing.time) return listing.hasRegistrationOpens && now >= listing.registrationOpens;
  return listing.hasRegistrationCloses && now < listing.registrationCloses;
}

// The alias element of a player entry: 2 of a four-element entry, 5 of one
// of six or more; SIZE_MAX for other shapes.
size_t AliasIndex(const CTndVariant& entry) {
  const size_t count = Elements(entry).size();
  if (count == 4) return 2;
  return count >= 6 ? 5 : SIZE_MAX;
}

// The first player entry of the record holding the old alias takes the new one.
void UpdateAlias(const CTndVariant& payload, CTndVariant& record) {
  if (!record.HasKey("players") || !payload.HasKey("oldalias") || !payload.HasKey("newalias")) return;
  const TTndString<char>& oldAlias = Text(Member(payload, "oldalias"));
  TndVariantVector players = Elements(Member(record, "players"));
  for (TndVariantPtr& entry : players) {
    const size_t index = entry == nullptr ? SIZE_MAX : AliasIndex(*entry);
    if (index == SIZE_MAX || Text(Element(*entry, index)) != oldAlias) continue;
    // Readers may hold the entry: the changed one is a new entry.
    TndVariantVector changed = entry->GetVector();
    changed[index] = TndMakeVariant(CTndVariant(Text(Member(payload, "newalias"))));
    entry = TndMakeVariant(CTndVariant());
    entry->SetVector(changed);
    break;
  }
  CTndVariant replaced;
  replaced.SetVector(players);
  record.SetKey("players", std::move(replaced));
}

// The body's players become the record's merged with the new ones by alias,
// in alias order; an entry whose element 1 is below -1 removes its alias.
void MergePlayers(const CTndVariant& newPlayers, const CTndVariant& record, CTndVariant& body) {
  std::map<TTndString<char>, TndVariantPtr> byAlias;
  for (const TndVariantPtr& entry : Elements(Member(record, "players")))
    if (entry != nullptr) byAlias[Text(Element(*entry, 2))] = entry;
  for (const TndVariantPtr& entry : newPlayers.GetVector()) {
    if (entry == nullptr) continue;
    const TTndString<char>& alias = Text(Element(*entry, 2));
    if (Element(*entry, 1).ToInt64() < -1)
      byAlias.erase(alias);
    else
      byAlias[alias] = entry;
  }
  TndVariantVector merged;
  merged.reserve(byAlias.size());
  for (auto& [alias, entry] : byAlias) merged.push_back(entry);
  CTndVariant players;
  players.SetVector(merged);
  body.SetKey("players", std::move(players));
}

// "pinned" and "bounty" among the update's tags mark the body; the record
// loses the markers its new tags no longer carry.
void SetTagMarkers(CTndVariant& body, CTndVariant* record) {
  if (!body.HasKey("tournamentTags")) return;
  const CTndVariant& tags = Member(body, "tournamentTags");
  const bool pinned = ArrayHoldsText(tags, "pinned");
  const bool bounty = ArrayHoldsText(tags, "bounty");
  if (pinned) body.SetKey("__tagPinned", true);
  if (bounty) body.SetKey("__tagBounty", true);
  if (record != nullptr && !pinned) TndRecord::Erase(*record, "__tagPinned");
  if (record != nullptr && !bounty) TndRecord::Erase(*record, "__tagBounty");
}

}  // namespace

// The filter of QueryTournaments, read once per query.
struct CTndPokerDBTournamentsDataTable::SQueryFilter {
  explicit SQueryFilter(const CTndVariant& filter) {
    if (!IsMap(filter) || filter.Count() == 0) return;
    for (const TndVariantPtr& id : Elements(Member(filter, "listTrIds")))
      if (id != nullptr) ids.push_back(id->ToUInt64());
    const TTndString<char> name = LowerAscii(Text(Member(filter, "tname")));
    if (name.size() >= 3) nameSearch = name;
    hasBuyIn = filter.HasKey("buyIn");
    buyIn = Member(filter, "buyIn").ToInt64();
    hasRegistered = filter.HasKey("__registered");
    registered = Member(filter, "__registered").ToBool();
    hasEliminated = filter.HasKey("__eliminated");
    eliminated = Member(filter, "__eliminated").ToBool();
    minStart = Member(filter, "minStartTime").ToUInt64();
    maxStart = Member(filter, "maxStartTime").ToUInt64();
    hasTags = filter.HasKey("tags");
    tags = TndRecord::Texts(Member(filter, "tags"));
  }

  std::vector<uint64_t> ids;
  TTndString<char> nameSearch;
  bool hasBuyIn = false;
  int64_t buyIn = 0;
  bool hasRegistered = false;
  bool registered = false;
  bool hasEliminated = false;
  bool eliminated = false;
  uint64_t minStart = 0;
  uint64_t maxStart = 0;
  bool hasTags = false;
  std::vector<TTndString<char>> tags;
};

CTndPokerDBTournamentsDataTable::CTndPokerDBTournamentsDataTable(ITndNetMessagePoster* poster, ITndPokerAppDB* store,
                                                                 TTndString<char> brandCode, TServerClock serverNow)
    : m_poster(poster), m_store(store), m_brandCode(std::move(brandCode)), m_serverNow(std::move(serverNow)) {}

CTndPokerDBTournamentsDataTable::~CTndPokerDBTournamentsDataTable() { Clear(); }

bool CTndPokerDBTournamentsDataTable::GetTournament(uint64_t id, CTndVariant& out) {
  TRecordPtr record;
  {
    std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
    auto found = m_records.find(id);
    if (found == m_records.end()) return false;
    record = found->second;
  }
  out = record->Unpack();
  return true;
}

uint32_t CTndPokerDBTournamentsDataTable::GetTournaments(const CTndVariant& filter, std::vector<CTndVariant>* out) {
  return QueryTournaments(filter, out);
}

uint32_t CTndPokerDBTournamentsDataTable::CountTournaments(const CTndVariant& filter) {
  return QueryTournaments(filter, nullptr);
}

uint32_t CTndPokerDBTournamentsDataTable::QueryTournaments(const CTndVariant& filter, std::vector<CTndVariant>* out) {
  const SQueryFilter parsed(filter);
  TTndString<char> country;
  const TSnapshot snapshot = Snapshot(country);
  const std::vector<TRecordPtr>& records = snapshot->records;
  if (out != nullptr && out->capacity() < records.size()) out->reserve(records.size());
  uint32_t count = 0;
  for (const TRecordPtr& record : records) {
    if (!MatchesQuery(*record, parsed, country)) continue;
    if (out != nullptr) out->push_back(record->Unpack());
    ++count;
  }
  return count;
}

CTndPokerDBTournamentsDataTable::TSnapshot CTndPokerDBTournamentsDataTable::Snapshot(TTndString<char>& country) {
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  country = Country();
  if (m_snapshot) return m_snapshot;
  auto snapshot = std::make_shared<SSnapshot>();
  snapshot->records.reserve(m_records.size());
  snapshot->keys.reserve(m_records.size());
  for (const auto& [id, record] : m_records) {
    snapshot->records.push_back(record);
    const STndTournamentListing& listing = record->Listing();
    snapshot->keys.push_back({listing.time, listing.registrationOpens, listing.registrationCloses, listing.listable,
                              listing.countryLimited, listing.brandLimited, listing.registered, listing.eliminated,
                              listing.tagPinned, listing.ended, listing.hasTime, listing.hasRegistrationOpens,
                              listing.hasRegistrationCloses});
  }
  m_snapshot = std::move(snapshot);
  return m_snapshot;
}

void CTndPokerDBTournamentsDataTable::Replace(TRecordPtr& record, const CTndVariant& members) {
  // A published record is never changed, since snapshots may hold it.
  record = std::make_shared<const CTndTournamentRecord>(members);
  m_snapshot.reset();
}

bool CTndPokerDBTournamentsDataTable::IsListable(const CTndTournamentRecord& record, const TTndString<char>& country) {
  const STndTournamentListing& listing = record.Listing();
  if (!listing.listable) return false;
  if (listing.countryLimited && !IsCountryEligible(record, country)) return false;
  return !listing.brandLimited || IsBrandEligible(record);
}

bool CTndPokerDBTournamentsDataTable::MatchesQuery(const CTndTournamentRecord& record, const SQueryFilter& parsed,
                                                   const TTndString<char>& country) {
  const STndTournamentListing& listing = record.Listing();
  if (!parsed.ids.empty() && listing.hasTrid) {
    bool listed = false;
    for (uint64_t id : parsed.ids) listed = listed || id == listing.rowId;
    if (!listed) return false;
  }
  if (!IsListable(record, country)) return false;
  if (!parsed.nameSearch.empty() && listing.foldedName.find(parsed.nameSearch) == std::string::npos) return false;
  if (parsed.hasBuyIn && (!listing.hasBuyIn || PackedMember(record, "buyIn").ToInt64() != parsed.buyIn)) return false;
  if (parsed.hasRegistered && listing.registered != parsed.registered) return false;
  if (parsed.hasEliminated && listing.eliminated != parsed.eliminated) return false;
  if (parsed.minStart != 0 || parsed.maxStart != 0) {
    if (!listing.hasTime) return false;
    const uint64_t start = PackedMember(record, "time").ToUInt64();
    if (parsed.minStart != 0 && parsed.minStart > start) return false;
    if (parsed.maxStart != 0 && parsed.maxStart < start) return false;
  }
  return !parsed.hasTags || HasAllTags(listing, parsed.tags);
}

void CTndPokerDBTournamentsDataTable::GetTournamentLists(const CTndVariant& filter,
                                                         std::vector<TndTournamentRecordPtr>& list,
                                                         std::vector<TndTournamentRecordPtr>& pinned) {
  const bool useFilter = IsMap(filter) && filter.Count() > 0;
  const bool registeredOnly = useFilter && filter.HasKey("__registered");
  const bool pinnedRouting = useFilter && filter.HasKey("__tagPinned");
  const bool hasEliminated = useFilter && filter.HasKey("__eliminated");
  const bool eliminated = Member(filter, "__eliminated").ToBool();
  const bool hasTags = useFilter && filter.HasKey("tags");
  const std::vector<TTndString<char>> tags = TndRecord::Texts(Member(filter, "tags"));
  const int64_t now = Now();
  TTndString<char> country;
  const TSnapshot snapshot = Snapshot(country);
  const size_t count = snapshot->records.size();
  if (list.capacity() < count) list.reserve(count);
  if (pinned.capacity() < count) pinned.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const SListedKeys& keys = snapshot->keys[i];
    const CTndTournamentRecord& record = *snapshot->records[i];
    if (!keys.listable || (keys.countryLimited && !IsCountryEligible(record, country)) ||
        (keys.brandLimited && !IsBrandEligible(record)))
      continue;
    if (registeredOnly && !keys.registered) continue;
    if (hasEliminated && keys.eliminated != eliminated) continue;
    if (hasTags && !HasAllTags(record.Listing(), tags)) continue;
    // Rows share the snapshot's hold on the records: one count for all of
    // them, not one per record far apart in memory.
    TndTournamentRecordPtr row(snapshot, &record);
    (pinnedRouting && keys.tagPinned && IsRegistrationOpen(keys, now) ? pinned : list).push_back(std::move(row));
  }
}

void CTndPokerDBTournamentsDataTable::AddTournamentListener(uint64_t id,
                                                            const std::shared_ptr<libvint::CEventListener>& listener) {
  std::lock_guard<std::recursive_mutex> lock(m_listenersMutex);
  std::unique_ptr<libvint::CEventDispatcher>& dispatcher = m_dispatchers[id];
  if (dispatcher == nullptr) dispatcher = std::make_unique<libvint::CEventDispatcher>();
  dispatcher->AddEventListener(listener);
}

void CTndPokerDBTournamentsDataTable::WatchTournament(uint64_t id) {
  if (id == 0) return;
  std::lock_guard<std::recursive_mutex> lock(m_listenersMutex);
  ++m_watchCounts[id];
}

void CTndPokerDBTournamentsDataTable::UnwatchTournament(uint64_t id) {
  if (id == 0) return;
  std::lock_guard<std::recursive_mutex> lock(m_listenersMutex);
  auto found = m_watchCounts.find(id);
  if (found == m_watchCounts.end()) return;
  if (found->second < 2)
    m_watchCounts.erase(found);
  else
    --found->second;
}

void CTndPokerDBTournamentsDataTable::SetHeroEyeMode(uint64_t id, bool on) {
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  auto found = m_records.find(id);
  if (found == m_records.end()) return;
  CTndVariant record = found->second->Unpack();
  record.SetKey("__heroPlayerEyeMode", on);
  Replace(found->second, record);
}

bool CTndPokerDBTournamentsDataTable::IsMysteryProgressive(const uint64_t& id) {
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  auto found = m_records.find(id);
  if (found == m_records.end()) return false;
  if (PackedMember(*found->second, "mysteryProgressive").ToBool()) return true;
  return ArrayHoldsText(PackedMember(*found->second, "tournamentTags"), "jppko");
}

void CTndPokerDBTournamentsDataTable::Clear() {
  {
    std::map<uint64_t, std::unique_ptr<libvint::CEventDispatcher>> dropped;
    std::lock_guard<std::recursive_mutex> lock(m_listenersMutex);
    dropped.swap(m_dispatchers);
    m_watchCounts.clear();
  }
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  m_records.clear();
  m_snapshot.reset();
  m_registrations.clear();
  m_country.clear();
}

void CTndPokerDBTournamentsDataTable::MergeRecord(const CTndVariant& source, CTndVariant& target) {
  if (!IsMap(source)) return;
  for (const auto& [key, value] : source.GetMap()) {
    if (value == nullptr) continue;
    if (!IsMap(*value)) {
      target.SetKeyShared(key.c_str(), value);
      continue;
    }
    // A nested map is rebuilt rather than changed, since readers may hold it.
    CTndVariant merged(TndVariantMap{});
    const CTndVariant& current = Member(target, key.c_str());
    if (IsMap(current)) merged.CopyFrom(current);
    MergeRecord(*value, merged);
    target.SetKey(key.c_str(), std::move(merged));
  }
}

void CTndPokerDBTournamentsDataTable::ApplyTournamentsUpdate(const CTndVariant& payload,
                                                             const TTndString<char>& subKind, const CTndVariant*) {
  if (!IsMap(payload) || !payload.HasKey("trid")) return;
  const uint64_t id = Member(payload, "trid").ToUInt64();
  if (id == 0) return;
  const bool removal = subKind == "removed";
  const CTndVariant* body = &payload;
  if (subKind == "rules" && payload.HasKey("rules")) {
    body = &Member(payload, "rules");
    if (body->GetType() == CTndVariant::TYPE_EMPTY) return;
  }
  // Array bodies pass the size test but cannot become a record.
  if (!IsMap(*body) || body->Count() < 2) return;
  CTndVariant update(*body);
  ApplyUpdateToRecords(payload, subKind, id, update);
  NotifyUpdated(id, Member(payload, "trid"), removal);
}

void CTndPokerDBTournamentsDataTable::ApplyUpdateToRecords(const CTndVariant& payload, const TTndString<char>& subKind,
                                                           uint64_t id, CTndVariant& body) {
  const bool removal = subKind == "removed";
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  auto found = m_records.find(id);
  CTndVariant current;
  if (found != m_records.end()) current = found->second->Unpack();
  CTndVariant* record = found == m_records.end() ? nullptr : &current;
  if (subKind == "updatealias" && record != nullptr) UpdateAlias(payload, *record);
  const CTndVariant& newPlayers = Member(payload, "players");
  if (subKind == "players" && IsArray(newPlayers) && record != nullptr && !Member(body, "replaceplayers").ToBool() &&
      record->HasKey("players"))
    MergePlayers(newPlayers, *record, body);
  const TTndString<char> type = body.HasKey("tournamentType") ? Text(Member(body, "tournamentType"))
                                : record != nullptr           ? Text(Member(*record, "tournamentType"))
                                                              : TTndString<char>();
  if (type == "MTT") {
    SetTagMarkers(body, record);
    if (record != nullptr) ApplyCancellation(id, body, *record);
  }
  CTndVariant tombstone(TndVariantMap{});
  tombstone.SetKey("trid", UInt64Value(id));
  tombstone.SetKey("removed", true);
  if (record == nullptr) {
    CTndVariant created(removal ? tombstone : body);
    created.SetKey("trid", UInt64Value(id));
    Replace(m_records[id], created);
    return;
  }
  if (removal) {
    Replace(found->second, tombstone);
    return;
  }
  MergeRecord(body, *record);
  record->SetKey("trid", UInt64Value(id));
  Replace(found->second, *record);
}

void CTndPokerDBTournamentsDataTable::ApplyCancellation(uint64_t id, const CTndVariant& body, CTndVariant& record) {
  if (Text(Member(body, "tournamentStatus")) != "CANCELLED") return;
  if (Text(Member(record, "tournamentStatus")) == "CANCELLED") return;
  TndRecord::Erase(record, "__registered");
  auto registration = m_registrations.find(id);
  const bool registered = registration != m_registrations.end();
  if (registered) m_registrations.erase(registration);
  Post(registered ? VRM_TNDPOKERLIB_TOURNAMENT_CANCELED : VRM_TNDPOKERLIB_TOURNAMENT_STATE_CHANGED, UInt64Value(id));
}

void CTndPokerDBTournamentsDataTable::NotifyUpdated(uint64_t id, const CTndVariant& trid, bool removed) {
  std::lock_guard<std::recursive_mutex> lock(m_listenersMutex);
  auto dispatcher = m_dispatchers.find(id);
  if (dispatcher != m_dispatchers.end()) {
    uint64_t eventId = id;
    dispatcher->second->DispatchEventWith(kTournamentDataUpdatedEvent, false, &eventId);
    // A listener may have added dispatchers meanwhile: look the id up again.
    if (removed) m_dispatchers.erase(id);
  }
  auto watch = m_watchCounts.find(id);
  if (watch == m_watchCounts.end()) return;
  if (watch->second > 0) Post(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED, trid);
  if (removed) m_watchCounts.erase(watch);
}

void CTndPokerDBTournamentsDataTable::ApplyAddPlayerReply(const CTndVariant& payload, const TTndString<char>& status) {
  if (!IsMap(payload) || !payload.HasKey("trid")) return;
  if (status == "error") {
    Post(VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, payload);
    return;
  }
  if (status != "ok") return;
  const uint64_t id = Member(payload, "trid").ToUInt64();
  const TTndString<char> instance = Text(Member(payload, "instance"));
  {
    std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
    auto found = m_records.find(id);
    if (found != m_records.end()) {
      CTndVariant record = found->second->Unpack();
      record.SetKey("__registered", instance);
      if (m_defaultEyeMode) record.SetKey("__heroPlayerEyeMode", true);
      Replace(found->second, record);
      CTndVariant updated(TndVariantMap{});
      updated.SetKey("id", UInt64Value(id));
      if (record.HasKey("tname")) updated.SetKey("tname", Member(record, "tname"));
      Post(VRM_TNDPOKERLIB_DB_TOURNAMENTS_DATA_UPDATED, updated);
    }
    m_registrations[id] = instance;
  }
  Post(VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED, payload);
}

void CTndPokerDBTournamentsDataTable::ApplyRemovePlayerReply(const CTndVariant& payload,
                                                             const TTndString<char>& status) {
  if (!IsMap(payload) || !payload.HasKey("trid")) return;
  if (status == "error") {
    Post(VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED, payload);
    return;
  }
  if (status != "ok") return;
  const uint64_t id = Member(payload, "trid").ToUInt64();
  {
    std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
    auto found = m_records.find(id);
    if (found != m_records.end()) {
      CTndVariant record = found->second->Unpack();
      TndRecord::Erase(record, "__registered");
      TndRecord::Erase(record, "__heroPlayerEyeMode");
      Replace(found->second, record);
    }
    m_registrations.erase(id);
  }
  Post(VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED, payload);
}

void CTndPokerDBTournamentsDataTable::ApplyRegistrations(const CTndVariant& payload) {
  if (!IsArray(payload)) return;
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  m_registrations.clear();
  for (const TndVariantPtr& entry : payload.GetVector()) {
    if (entry == nullptr) continue;
    uint64_t id = entry->ToUInt64();
    TTndString<char> instance;
    bool eliminated = false;
    int32_t addons = -1;
    int32_t rebuys = -1;
    if (IsArray(*entry)) {
      const size_t count = entry->Count();
      id = Element(*entry, 0).ToUInt64();
      instance = Text(Element(*entry, 1));
      eliminated = count > 2 && Element(*entry, 2).ToInt32() >= 0;
      if (count >= 5) addons = Element(*entry, 4).ToInt32();
      if (count >= 6) rebuys = Element(*entry, 5).ToInt32();
    }
    m_registrations[id] = instance;
    TRecordPtr& published = m_records[id];
    CTndVariant record(TndVariantMap{});
    if (published != nullptr)
      record = published->Unpack();
    else
      record.SetKey("trid", UInt64Value(id));
    record.SetKey("__registered", instance);
    if (eliminated) record.SetKey("__eliminated", true);
    if (rebuys >= 0) record.SetKey("__heroPlayerRebuysTaken", rebuys);
    if (addons >= 0) record.SetKey("__heroPlayerAddonsTaken", addons);
    Replace(published, record);
  }
}

void CTndPokerDBTournamentsDataTable::ApplyLeaveReply(const CTndVariant& payload, const TTndString<char>& status) {
  if (status != "ok" || !IsMap(payload) || !payload.HasKey("instance")) return;
  const TTndString<char> instance = Text(Member(payload, "instance"));
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  for (auto& [id, pointer] : m_records) {
    if (!pointer->Listing().registered || Text(PackedMember(*pointer, "__registered")) != instance) continue;
    CTndVariant record = pointer->Unpack();
    record.SetKey("__eliminated", true);
    Replace(pointer, record);
    Post(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ELIMINATED, UInt64Value(Member(record, "trid").ToUInt64()));
    return;
  }
}

bool CTndPokerDBTournamentsDataTable::FindRegistrationByInstance(const CTndVariant& payload, uint64_t& id) {
  id = Member(payload, "trid").ToUInt64();
  if (id != 0) return true;
  if (!payload.HasKey("instance")) return false;
  const TTndString<char> instance = Text(Member(payload, "instance"));
  for (const auto& [registered, text] : m_registrations) {
    if (text != instance) continue;
    id = registered;
    return true;
  }
  return false;
}

void CTndPokerDBTournamentsDataTable::ApplyTournamentNotify(const CTndVariant& payload) {
  if (!IsMap(payload) || Member(payload, "type").GetType() != CTndVariant::TYPE_STRING) return;
  const TTndString<char>& type = Text(Member(payload, "type"));
  if (type == "rebuystaken") {
    const int32_t addons = payload.HasKey("addonstaken") ? Member(payload, "addonstaken").ToInt32() : -1;
    const int32_t rebuys = payload.HasKey("rebuystaken") ? Member(payload, "rebuystaken").ToInt32() : -1;
    if (addons < 0 && rebuys < 0) return;
    std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
    uint64_t id = 0;
    if (!FindRegistrationByInstance(payload, id)) return;
    auto found = m_records.find(id);
    if (found == m_records.end()) return;
    CTndVariant record = found->second->Unpack();
    if (rebuys >= 0) record.SetKey("__heroPlayerRebuysTaken", rebuys);
    if (addons >= 0) record.SetKey("__heroPlayerAddonsTaken", addons);
    Replace(found->second, record);
    Post(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED, UInt64Value(id));
    return;
  }
  if (type != "break" || Text(Member(payload, "breaktype")) != "break") return;
  std::lock_guard<std::recursive_mutex> lock(m_recordsMutex);
  uint64_t id = 0;
  if (!FindRegistrationByInstance(payload, id)) return;
  auto found = m_records.find(id);
  if (found == m_records.end()) return;
  CTndVariant record = found->second->Unpack();
  record.SetKey("tournamentStatus", "ON_BREAK");
  record.SetKey("breakEnds", UInt64Value(Member(payload, "continues").ToUInt64()));
  Replace(found->second, record);
}

bool CTndPokerDBTournamentsDataTable::IsCountryEligible(const CTndTournamentRecord& record,
                                                        const TTndString<char>& country) {
  CTndVariant countries;
  if (!record.FindMember("eligibleCountries", countries)) return true;
  if (Elements(countries).empty() || country.empty()) return true;
  return ArrayHoldsText(countries, country);
}

const TTndString<char>& CTndPokerDBTournamentsDataTable::Country() {
  if (m_country.empty()) {
    if (auto* session = FindTable<ITndPokerTokenData>(m_store, kPokerTokenDataTableGuid))
      m_country = session->GetCountry();
  }
  return m_country;
}

bool CTndPokerDBTournamentsDataTable::IsBrandEligible(const CTndTournamentRecord& record) {
  CTndVariant brands;
  if (!record.FindMember("eligibleBrands", brands)) return true;
  if (Elements(brands).empty() || m_brandCode.empty()) return true;
  return ArrayHoldsText(brands, m_brandCode);
}

void CTndPokerDBTournamentsDataTable::Post(uint32_t id, const CTndVariant& data) {
  if (m_poster != nullptr) m_poster->PostToAllWindows(id, data);
}

int64_t CTndPokerDBTournamentsDataTable::Now() const { return m_serverNow ? m_serverNow() : TndGetServerTime(); }

void CTndPokerDBTournamentsDataTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("trnupdate", nullptr,
                         [this](const STndServerMessage& m) { ApplyTournamentsUpdate(m.payload, m.subTag); });
  routes.OnServerMessage("notify", "tour", [this](const STndServerMessage& m) { ApplyTournamentNotify(m.payload); });
  routes.OnServerMessage("addPlayer", nullptr,
                         [this](const STndServerMessage& m) { ApplyAddPlayerReply(m.payload, m.subTag); });
  routes.OnServerMessage("removePlayer", nullptr,
                         [this](const STndServerMessage& m) { ApplyRemovePlayerReply(m.payload, m.subTag); });
  routes.OnServerMessage("getregistrations", nullptr,
                         [this](const STndServerMessage& m) { ApplyRegistrations(m.payload); });
  routes.OnServerMessage("leave", nullptr,
                         [this](const STndServerMessage& m) { ApplyLeaveReply(m.payload, m.subTag); });
}

}  // namespace tndpokerlib
