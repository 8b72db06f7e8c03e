#include "tndpokerlib/data/poker_db_sng_queues_table.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

namespace {

using TLock = std::lock_guard<std::recursive_mutex>;

enum EMessage { kUpdated, kJackpotUpdated, kRulesUpdated, kRemoved, kListLoaded, kJackpotListLoaded };

bool TypeMatches(CTndPokerSNGQueueRecord& record, const TTndString<char>& type) {
  return type.empty() || record.GetTournamentType() == type;
}

bool GameMatches(CTndPokerSNGQueueRecord& record, const TTndString<char>& game) {
  return game.empty() || record.GetGame() == game;
}

bool PlayersMatch(CTndPokerSNGQueueRecord& record, int32_t minimumPlayers) {
  return minimumPlayers <= 0 || record.GetMinimumPlayers() == static_cast<uint32_t>(minimumPlayers);
}

template <typename T>
void SortByBuyIn(std::vector<std::pair<int64_t, T>>& entries) {
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace

bool CTndPokerDBSNGQueuesTable::HasQueue(uint32_t id) {
  TLock lock(m_mutex);
  return m_queues.count(id) > 0;
}

bool CTndPokerDBSNGQueuesTable::HasQueueWithTags(const std::vector<TTndString<char>>& tags,
                                                 const TTndString<char>& type) {
  TLock lock(m_mutex);
  for (const auto& [id, record] : m_queues)
    if (TypeMatches(*record, type) && CarriesTags(*record, tags)) return true;
  return false;
}

bool CTndPokerDBSNGQueuesTable::HasQueueWithTagValues(const TndVariantVector& tags, const TTndString<char>& type) {
  return HasQueueWithTags(TagTexts(tags), type);
}

TndSngQueueRecordPtr CTndPokerDBSNGQueuesTable::GetQueue(uint32_t id) {
  TLock lock(m_mutex);
  auto found = m_queues.find(id);
  return found == m_queues.end() ? nullptr : found->second;
}

TndSngQueueRecordPtr CTndPokerDBSNGQueuesTable::FindJackpotQueue(int64_t buyIn, const TTndString<char>& game) {
  TLock lock(m_mutex);
  for (const auto& [id, record] : m_queues)
    if (IsJackpot(*record) && static_cast<int64_t>(record->GetBuyIn()) == buyIn && GameMatches(*record, game))
      return record;
  return nullptr;
}

std::vector<uint32_t> CTndPokerDBSNGQueuesTable::GetQueueIds(const TTndString<char>& type, const TTndString<char>& game,
                                                             int32_t minimumPlayers, const TndVariantVector& tags,
                                                             bool orderByBuyIn) {
  const std::vector<TTndString<char>> texts = TagTexts(tags);
  std::vector<std::pair<int64_t, uint32_t>> matches;
  TLock lock(m_mutex);
  for (const auto& [id, record] : m_queues) {
    if (!TypeMatches(*record, type) || !GameMatches(*record, game) || !PlayersMatch(*record, minimumPlayers) ||
        !CarriesTags(*record, texts))
      continue;
    matches.emplace_back(static_cast<int64_t>(record->GetBuyIn()), id);
  }
  if (orderByBuyIn) SortByBuyIn(matches);
  std::vector<uint32_t> ids;
  for (const auto& [buyIn, id] : matches) ids.push_back(id);
  return ids;
}

std::vector<TndSngQueueRecordPtr> CTndPokerDBSNGQueuesTable::GetQueues(const TTndString<char>& type,
                                                                       const TTndString<char>& game,
                                                                       int32_t minimumPlayers) {
  std::vector<std::pair<int64_t, TndSngQueueRecordPtr>> matches;
  TLock lock(m_mutex);
  for (const auto& [id, record] : m_queues)
    if (TypeMatches(*record, type) && GameMatches(*record, game) && PlayersMatch(*record, minimumPlayers))
      matches.emplace_back(static_cast<int64_t>(record->GetBuyIn()), record);
  SortByBuyIn(matches);
  std::vector<TndSngQueueRecordPtr> queues;
  for (auto& [buyIn, record] : matches) queues.push_back(std::move(record));
  return queues;
}

std::vector<uint32_t> CTndPokerDBSNGQueuesTable::GetJackpotQueueIds(const TTndString<char>& game,
                                                                    TndVariantVector tags) {
  const std::vector<TTndString<char>> texts = TagTexts(tags);
  std::vector<uint32_t> ids;
  TLock lock(m_mutex);
  for (const auto& [id, record] : m_queues)
    if (IsJackpot(*record) && GameMatches(*record, game) && CarriesTags(*record, texts)) ids.push_back(id);
  return ids;
}

int64_t CTndPokerDBSNGQueuesTable::CountJackpotQueues(const TTndString<char>& game, TndVariantVector tags) {
  return static_cast<int64_t>(GetJackpotQueueIds(game, std::move(tags)).size());
}

std::vector<TTndString<char>> CTndPokerDBSNGQueuesTable::GetJackpotGames() {
  std::vector<TTndString<char>> games;
  TLock lock(m_mutex);
  for (const auto& [id, record] : m_queues) {
    if (!IsJackpot(*record)) continue;
    TTndString<char> game = record->GetGame();
    if (std::find(games.begin(), games.end(), game) == games.end()) games.push_back(std::move(game));
  }
  return games;
}

void CTndPokerDBSNGQueuesTable::GetQueueIdsByBuyIn(std::vector<uint32_t>& ids, const TTndString<char>& type,
                                                   int64_t buyIn, const std::vector<TTndString<char>>& tags) {
  if (tags.empty()) return;
  {
    TLock lock(m_mutex);
    for (const auto& [id, record] : m_queues)
      if (record->GetTournamentType() == type && static_cast<int64_t>(record->GetBuyIn()) == buyIn &&
          CarriesTags(*record, tags))
        ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
}

void CTndPokerDBSNGQueuesTable::GetQueueIdsByBuyInTagValues(std::vector<uint32_t>& ids, const TTndString<char>& type,
                                                            int64_t buyIn, const TndVariantVector& tags) {
  GetQueueIdsByBuyIn(ids, type, buyIn, TagTexts(tags));
}

void CTndPokerDBSNGQueuesTable::GetQueuesByBuyIn(std::vector<TndSngQueueRecordPtr>& queues,
                                                 const TTndString<char>& type, int64_t buyIn,
                                                 const std::vector<TTndString<char>>& tags) {
  if (tags.empty()) return;
  TLock lock(m_mutex);
  for (const auto& [id, record] : m_queues)
    if (record->GetTournamentType() == type && (buyIn == 0 || static_cast<int64_t>(record->GetBuyIn()) == buyIn) &&
        CarriesTags(*record, tags))
      queues.push_back(record);
}

void CTndPokerDBSNGQueuesTable::Clear() {
  TLock lock(m_mutex);
  m_queues.clear();
}

void CTndPokerDBSNGQueuesTable::SetChangeMessageIds(int32_t updated, int32_t jackpotUpdated, int32_t rulesUpdated,
                                                    int32_t removed, int32_t listLoaded, int32_t jackpotListLoaded) {
  const int32_t ids[] = {updated, jackpotUpdated, rulesUpdated, removed, listLoaded, jackpotListLoaded};
  std::copy(std::begin(ids), std::end(ids), m_messageIds);
}

void CTndPokerDBSNGQueuesTable::ApplySngUpdate(const CTndVariant& payload, const TTndString<char>& subKind) {
  uint32_t id = 0;
  if (!IsMap(payload) || !payload.HasKey("sngid") || !TndRecord::TryUInt32(Member(payload, "sngid"), id)) return;
  const bool removal = subKind == "removed";
  const bool rules = subKind == "rules";
  bool jackpot = false;
  {
    TLock lock(m_mutex);
    auto found = m_queues.find(id);
    if (found == m_queues.end() && !removal)
      found = m_queues.emplace(id, std::make_shared<CTndPokerSNGQueueRecord>()).first;
    if (rules) Post(kRulesUpdated, TndRecord::UInt32Value(id));
    if (!removal) {
      found->second->Update(payload);
      jackpot = IsJackpot(*found->second);
      if (rules && jackpot) ApplySubVariantTags(*found->second);
    } else if (found != m_queues.end()) {
      jackpot = IsJackpot(*found->second);
      m_queues.erase(found);
      Post(kRemoved, TndRecord::UInt32Value(id));
    }
    Post(jackpot ? kJackpotUpdated : kUpdated, TndRecord::UInt32Value(id));
  }
  if (jackpot) NotifyLaunchPromotion(id);
}

void CTndPokerDBSNGQueuesTable::NotifyLaunchPromotion(uint32_t id) {
  if (m_launchPromotion == nullptr)
    m_launchPromotion = FindTable<ITndPokerDBTridoraLaunchPromoTable>(m_store, kTridoraLaunchPromoTableGuid);
  if (m_launchPromotion != nullptr && m_launchPromotion->IsRunning())
    m_launchPromotion->OnJackpotQueueChanged(static_cast<int32_t>(id));
}

void CTndPokerDBSNGQueuesTable::ApplySngList(const CTndVariant& payload) {
  const CTndVariant& games = Member(payload, "games");
  if (!IsArray(games) || games.Count() == 0) return;
  TLock lock(m_mutex);
  bool lastWasJackpot = false;
  for (const TndVariantPtr& element : games.GetVector()) {
    if (element == nullptr || !IsMap(*element)) continue;
    const bool spelledUpper = element->HasKey("sngId");
    if (!spelledUpper && !element->HasKey("sngid")) continue;
    uint32_t id = 0;
    if (!TndRecord::TryUInt32(Member(*element, spelledUpper ? "sngId" : "sngid"), id)) continue;
    TndSngQueueRecordPtr& record = FindOrAdd(id);
    if (spelledUpper) {
      // The payLoad is shared with other readers: the id goes into a copy.
      CTndVariant queue(*element);
      queue.SetKey("sngid", id);
      record->Update(queue);
    } else {
      record->Update(*element);
    }
    lastWasJackpot = IsJackpot(*record);
    if (lastWasJackpot) ApplySubVariantTags(*record);
  }
  Post(lastWasJackpot ? kJackpotListLoaded : kListLoaded, CTndVariant());
}

bool CTndPokerDBSNGQueuesTable::ApplyConfiguration(const CTndVariant& section) {
  const CTndVariant& tags = Member(section, "tridoraSubVariantsTags");
  if (IsArray(tags)) m_subVariantTags = tags.GetVector();
  return true;
}

bool CTndPokerDBSNGQueuesTable::IsJackpot(CTndPokerSNGQueueRecord& record) {
  return record.GetTournamentType() == "JPSNG";
}

bool CTndPokerDBSNGQueuesTable::CarriesTags(CTndPokerSNGQueueRecord& record,
                                            const std::vector<TTndString<char>>& tags) {
  if (tags.empty()) return true;
  const TndVariantVector queueTags = record.GetTournamentTags();
  for (const TTndString<char>& tag : tags) {
    const bool carried = std::any_of(queueTags.begin(), queueTags.end(), [&](const TndVariantPtr& element) {
      return Text(element ? *element : TndEmptyVariant()) == tag;
    });
    if (!carried) return false;
  }
  return true;
}

std::vector<TTndString<char>> CTndPokerDBSNGQueuesTable::TagTexts(const TndVariantVector& tags) {
  std::vector<TTndString<char>> texts;
  for (const TndVariantPtr& tag : tags) texts.push_back(Text(tag ? *tag : TndEmptyVariant()));
  return texts;
}

TndSngQueueRecordPtr& CTndPokerDBSNGQueuesTable::FindOrAdd(uint32_t id) {
  TndSngQueueRecordPtr& record = m_queues[id];
  if (record == nullptr) record = std::make_shared<CTndPokerSNGQueueRecord>();
  return record;
}

void CTndPokerDBSNGQueuesTable::ApplySubVariantTags(CTndPokerSNGQueueRecord& record) {
  if (!m_subVariantTags.empty()) record.ResolveTag(m_subVariantTags);
}

void CTndPokerDBSNGQueuesTable::Post(int index, const CTndVariant& data) {
  const int32_t id = m_messageIds[index];
  if (id > 0 && m_poster != nullptr) m_poster->PostToAllWindows(static_cast<uint32_t>(id), data);
}

void CTndPokerDBSNGQueuesTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("sngupdate", nullptr,
                         [this](const STndServerMessage& m) { ApplySngUpdate(m.payload, m.subTag); });
  for (const char* list : {"getjpsngs", "getsngs"})
    routes.OnServerMessage(list, nullptr, [this](const STndServerMessage& m) { ApplySngList(m.payload); });
}

}  // namespace tndpokerlib
