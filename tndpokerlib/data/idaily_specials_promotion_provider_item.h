#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// The interface id the daily-specials item answers through the promotions hub.
inline constexpr const char* kDailySpecialsPromotionProviderItemId = "72626326-c1fa-44d6-8dec-d2de417600ee";

// The daily-specials promotion item: one special event per day of the week.
// The leaderboards table asks it for the current event's leaderboard; views
// and tables ask it about today's game. Declared beside the data store, which
// calls it; the provider is built with the promotions framework. Every
// operation takes the provider's lock.
class IDailySpecialsPromotionProviderItem : public IPromotionProviderItem {
 public:
  using SEvent = ITndPokerDBDailySpecialsPromo::STndPokerDBDailySpecialsPromoEventRecord;

  ~IDailySpecialsPromotionProviderItem() override = default;

  virtual int32_t GetTodayEventId() = 0;
  virtual bool AreCommonAssetsLoaded() = 0;
  // False without the daily-specials table.
  virtual bool GetTodayEvent(SEvent& out) = 0;
  virtual bool GetTomorrowEvent(SEvent& out) = 0;
  virtual const std::shared_ptr<SEvent>& GetCurrentEvent() = 0;
  virtual bool GetCurrentWeekEvents(std::vector<SEvent>& out) = 0;
  // The event's "readMoreLinkId", else "defaultReadMoreLinkId".
  virtual const TTndString<char>& GetEventReadMoreLinkId() = 0;
  // Monday is 0.
  virtual const TTndString<char>& GetDayReadMoreLinkId(int32_t dayIndex) = 0;
  virtual int32_t GetCashGameBackground(int32_t cashGameId) = 0;
  virtual int32_t GetTournamentBackground(const std::vector<TTndString<char>>& tags, int32_t sngId) = 0;
  virtual bool GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount) = 0;
  virtual bool GetTodayLeader(TTndString<char>& alias, uint64_t& amount) = 0;
  // False when there is no current event or its leaderboard id is empty.
  virtual bool GetTodayLeaderboard(TTndString<char>& id, TTndString<char>& commonName) = 0;
  // The event id the watcher now follows.
  virtual int32_t AddLeaderboardWatcher(const TTndString<char>& watcher, int32_t gameId) = 0;
  virtual bool RemoveLeaderboardWatcher(const TTndString<char>& watcher) = 0;
  virtual bool LoadWeekTextures(int32_t weekIndex) = 0;
  virtual bool IsTodayGame(int32_t gameId, int32_t tableType) = 0;
  virtual bool MatchesTodayCashGame(const CTndVariant& game) = 0;
  virtual bool MatchesTodayCashGameKind(const TTndString<char>& game, const TTndString<char>& type,
                                        const TTndString<char>& variant) = 0;
  // A table type of -1 is any.
  virtual bool HasTodayGameTags(const std::vector<TTndString<char>>& tags, int32_t tableType) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetTodayLeaderboard.
  bool GetCurrentLeaderboard(TTndString<char>& id, TTndString<char>& title) { return GetTodayLeaderboard(id, title); }
  // IsTodayGame.
  bool IsGameInCurrentEvent(int32_t gameId, int32_t tableType) { return IsTodayGame(gameId, tableType); }
  // IsTodayGame.
  bool IsDailySpecialGame(int32_t gameId, int32_t tableType) { return IsTodayGame(gameId, tableType); }
  // IsTodayGame.
  bool IsGameInTodayEvent(int32_t gameId, int32_t tableType) { return IsTodayGame(gameId, tableType); }
  // GetTodayEventId.
  int32_t GetTodaySpecialId() { return GetTodayEventId(); }
  // GetTodayLeader.
  bool GetCurrentLeader(TTndString<char>& alias, uint64_t& amount) { return GetTodayLeader(alias, amount); }
  // MatchesTodayCashGame.
  bool MatchesGameTypeFilter(const CTndVariant& game) { return MatchesTodayCashGame(game); }
  // MatchesTodayCashGameKind.
  bool MatchesGameType(const TTndString<char>& game, const TTndString<char>& type, const TTndString<char>& variant) {
    return MatchesTodayCashGameKind(game, type, variant);
  }
  // GetCurrentEvent.
  const std::shared_ptr<SEvent>& GetDailySpecial() { return GetCurrentEvent(); }
  // GetCurrentEvent: the returning form beside GetTodayEvent (record&).
  const std::shared_ptr<SEvent>& GetTodayEvent() { return GetCurrentEvent(); }
  // HasTodayGameTags.
  bool MatchesTags(const std::vector<TTndString<char>>& tags, int32_t tableType) {
    return HasTodayGameTags(tags, tableType);
  }
  // GetCurrentWeekEvents.
  bool GetWeekEvents(std::vector<SEvent>& out) { return GetCurrentWeekEvents(out); }
  // GetEventReadMoreLinkId.
  const TTndString<char>& GetTodayReadMoreLinkId() { return GetEventReadMoreLinkId(); }
};

}  // namespace tndpokerlib
