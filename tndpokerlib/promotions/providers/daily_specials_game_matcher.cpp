#include "tndpokerlib/promotions/providers/daily_specials_game_matcher.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kCashGame = 0;
constexpr int32_t kTournament = 1;
constexpr int32_t kSitAndGo = 2;
constexpr int32_t kJackpotSitAndGo = 3;

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool AllAmong(const std::vector<TTndString<char>>& wanted, const std::vector<TTndString<char>>& offered) {
  for (const TTndString<char>& tag : wanted)
    if (std::find(offered.begin(), offered.end(), tag) == offered.end()) return false;
  return true;
}

int32_t BackgroundOf(const STndPokerDBDailySpecialsPromoEventRecord& event, int32_t key) {
  const auto found = event.backgrounds.find(key);
  return found != event.backgrounds.end() ? found->second : 0;
}

CTndVariant TagList(const std::vector<TTndString<char>>& tags) {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  for (const TTndString<char>& tag : tags) list.PushBack(tag);
  return list;
}

uint64_t StartOf(const CTndVariant& tournament) { return Member(tournament, "time").ToUInt64(); }

}  // namespace

CDailySpecialsGameMatcher::CDailySpecialsGameMatcher(ITndPokerDBCashGamesTable* cashGames,
                                                     ITndPokerDBSNGQueuesTable* sngQueues,
                                                     ITndPokerDBTournamentsDataTable* tournaments,
                                                     std::function<int64_t()> serverNow,
                                                     std::function<bool(const CTndVariant&)> isInProgress)
    : m_cashGames(cashGames),
      m_sngQueues(sngQueues),
      m_tournaments(tournaments),
      m_serverNow(std::move(serverNow)),
      m_isInProgress(std::move(isInProgress)) {}

bool CDailySpecialsGameMatcher::AreEventGamesAvailable(const SEvent* event) const {
  if (event == nullptr || event->id <= 0) return true;
  switch (event->tableType) {
    case kCashGame:
      if (m_cashGames == nullptr) return true;
      return std::any_of(event->games.begin(), event->games.end(),
                         [&](int32_t id) { return id > 0 && m_cashGames->HasCashGame(static_cast<uint32_t>(id)); });
    case kTournament:
      return m_tournaments == nullptr || HasTournamentInWindow(*event);
    case kSitAndGo:
    case kJackpotSitAndGo:
      return m_sngQueues == nullptr || HasQueue(*event);
    default:
      return true;
  }
}

bool CDailySpecialsGameMatcher::HasTournamentInWindow(const SEvent& event) const {
  CTndVariant filter;
  filter.SetKey("tags", TagList(event.gameTags));
  std::vector<CTndVariant> found;
  m_tournaments->GetTournaments(filter, &found);
  return std::any_of(found.begin(), found.end(), [&](const CTndVariant& tournament) {
    if (!tournament.HasKey("time")) return false;
    const uint64_t start = StartOf(tournament);
    return start >= event.start && start <= event.end;
  });
}

bool CDailySpecialsGameMatcher::HasQueue(const SEvent& event) const {
  for (int32_t id : event.games)
    if (id > 0 && m_sngQueues->HasQueue(static_cast<uint32_t>(id))) return true;
  if (event.gameTags.empty()) return false;
  return m_sngQueues->HasQueueWithTags(event.gameTags, event.tableType == kJackpotSitAndGo ? "JPSNG" : "SNG");
}

int32_t CDailySpecialsGameMatcher::EvaluateCustomFilter(int32_t filter, const CTndVariant* params,
                                                        const SEvent& event) const {
  if ((filter != 1 && filter != 2) || event.id <= 0 || event.tableType != kTournament || event.gameTags.empty() ||
      m_tournaments == nullptr)
    return kFilterPassed;
  CTndVariant query;
  if (params != nullptr) query.DeepCopyFrom(*params);
  if (!IsMap(query)) query.SetType(CTndVariant::TYPE_MAP, true);
  CTndVariant* tags = query.GetOrAdd("tags");
  if (tags->GetType() != CTndVariant::TYPE_VECTOR) *tags = TagList({});
  for (const TTndString<char>& tag : event.gameTags) tags->PushBack(tag);
  query.SetKey("minStartTime", event.start);
  query.SetKey("maxStartTime", event.end);

  std::vector<CTndVariant> list;
  m_tournaments->GetTournaments(query, &list);
  if (list.empty())
    return Member(query, "__dsInternal_NoRecordsAsPassed").ToBool() ? kFilterPassed : kFilterNoTournament;
  const bool descending = Member(query, "__dsInternal_GamesListSortDesc").ToBool();
  std::stable_sort(list.begin(), list.end(), [descending](const CTndVariant& a, const CTndVariant& b) {
    return descending ? StartOf(a) > StartOf(b) : StartOf(a) < StartOf(b);
  });
  const CTndVariant& first = list.front();
  if (filter == 1 && (first.HasKey("__registered") || first.HasKey("__eliminated"))) return kFilterFailed;
  if (!m_isInProgress || !m_isInProgress(first)) return kFilterPassed;
  const int64_t now = m_serverNow ? m_serverNow() : 0;
  if (static_cast<int64_t>(Member(first, "registrationCloses").ToUInt64()) <= now) return kFilterFailed;
  if (first.HasKey("entryAllowed") && !Member(first, "entryAllowed").ToBool()) return kFilterFailed;
  return kFilterPassed;
}

bool CDailySpecialsGameMatcher::IsTodayGame(const SEvent* event, int32_t gameId, int32_t tableType) const {
  return gameId > 0 && event != nullptr && event->tableType == tableType && Contains(event->games, gameId);
}

bool CDailySpecialsGameMatcher::MatchesCashGameKind(const SEvent* event, const TTndString<char>& game,
                                                    const TTndString<char>& type,
                                                    const TTndString<char>& variant) const {
  if (m_cashGames == nullptr || event == nullptr || event->tableType != kCashGame || event->games.empty()) return false;
  __SCashGameDBTableRecord__ first;
  if (event->games.front() <= 0 || !m_cashGames->GetCashGame(static_cast<uint32_t>(event->games.front()), first))
    return false;
  return first.game == game && first.type == type && first.variant == variant;
}

bool CDailySpecialsGameMatcher::HasGameTags(const SEvent* event, const std::vector<TTndString<char>>& tags,
                                            int32_t tableType) const {
  if (event == nullptr || (tableType != -1 && tableType != event->tableType) || event->gameTags.empty()) return false;
  return AllAmong(event->gameTags, tags);
}

int32_t CDailySpecialsGameMatcher::GetCashGameBackground(const SEvent* event, int32_t cashGameId) const {
  if (cashGameId <= 0 || event == nullptr || event->tableType != kCashGame) return 0;
  const auto listed = event->backgrounds.find(cashGameId);
  if (listed != event->backgrounds.end()) return listed->second;
  if (event->games.empty() || m_cashGames == nullptr || event->backgrounds.count(0) == 0) return 0;
  return SameCashGameKind(event->games.front(), cashGameId) ? BackgroundOf(*event, 0) : 0;
}

bool CDailySpecialsGameMatcher::SameCashGameKind(int32_t firstId, int32_t otherId) const {
  __SCashGameDBTableRecord__ first;
  __SCashGameDBTableRecord__ other;
  if (firstId <= 0 || !m_cashGames->GetCashGame(static_cast<uint32_t>(firstId), first)) return false;
  if (!m_cashGames->GetCashGame(static_cast<uint32_t>(otherId), other)) return false;
  return first.variant == other.variant && first.game == other.game && first.type == other.type;
}

int32_t CDailySpecialsGameMatcher::GetTournamentBackground(const SEvent* event,
                                                           const std::vector<TTndString<char>>& tags,
                                                           int32_t sngId) const {
  if (event == nullptr) return 0;
  if (sngId > 0) return event->tableType == kSitAndGo ? BackgroundOf(*event, sngId) : 0;
  if (event->tableType != kTournament || event->gameTags.empty() || tags.empty()) return 0;
  return AllAmong(event->gameTags, tags) ? BackgroundOf(*event, 0) : 0;
}

}  // namespace tndpokerlib
