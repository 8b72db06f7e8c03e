#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"

namespace tndpokerlib {

class ITndPokerDBCashGamesTable;
class ITndPokerDBSNGQueuesTable;
class ITndPokerDBTournamentsDataTable;

// Relates a daily-specials event to the lobby data: whether its games are
// listed yet, which tables belong to it, the background they show and the
// nudges' tournament filters. Owned by the daily-specials provider; holds
// no state of its own beyond the borrowed tables (each guards its data), so
// any thread may call it with a copy of the event.
//   CDailySpecialsGameMatcher matcher(cash, queues, tournaments, now);
//   if (!matcher.AreEventGamesAvailable(&today)) waitForLobbyData();
class CDailySpecialsGameMatcher {
 public:
  using SEvent = STndPokerDBDailySpecialsPromoEventRecord;

  // Filter results of EvaluateCustomFilter.
  static constexpr int32_t kFilterPassed = 0;
  static constexpr int32_t kFilterFailed = -1;
  static constexpr int32_t kFilterNoTournament = -2;

  CDailySpecialsGameMatcher() = default;
  CDailySpecialsGameMatcher(ITndPokerDBCashGamesTable* cashGames, ITndPokerDBSNGQueuesTable* sngQueues,
                            ITndPokerDBTournamentsDataTable* tournaments, std::function<int64_t()> serverNow,
                            std::function<bool(const CTndVariant&)> isInProgress);

  // True without an event (null or id <= 0) and for data that cannot be
  // had (a missing table), so that nobody waits for it.
  bool AreEventGamesAvailable(const SEvent* event) const;
  // Filters 1 (enterable and not entered) and 2 (enterable) over the
  // event's tagged tournaments; other filters and events pass.
  int32_t EvaluateCustomFilter(int32_t filter, const CTndVariant* params, const SEvent& event) const;

  bool IsTodayGame(const SEvent* event, int32_t gameId, int32_t tableType) const;
  bool MatchesCashGameKind(const SEvent* event, const TTndString<char>& game, const TTndString<char>& type,
                           const TTndString<char>& variant) const;
  // A table type of -1 is any; every tag of the event must be among `tags`.
  bool HasGameTags(const SEvent* event, const std::vector<TTndString<char>>& tags, int32_t tableType) const;
  int32_t GetCashGameBackground(const SEvent* event, int32_t cashGameId) const;
  // sngId <= 0 asks for a tournament carrying `tags`.
  int32_t GetTournamentBackground(const SEvent* event, const std::vector<TTndString<char>>& tags, int32_t sngId) const;

 private:
  bool SameCashGameKind(int32_t firstId, int32_t otherId) const;
  bool HasTournamentInWindow(const SEvent& event) const;
  bool HasQueue(const SEvent& event) const;

  ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  ITndPokerDBSNGQueuesTable* m_sngQueues = nullptr;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  std::function<int64_t()> m_serverNow;
  // The lobby's rule for a running tournament; none: nothing is running.
  std::function<bool(const CTndVariant&)> m_isInProgress;
};

}  // namespace tndpokerlib
