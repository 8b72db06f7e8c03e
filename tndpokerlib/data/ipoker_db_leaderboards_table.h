#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/ipoker_db_promotion_table.h"

namespace tndpokerlib {

// One ranked player of a leaderboard's details.
struct STndPokerDBLeaderboardPlayerRecord {
  // 1-based.
  int32_t rank = 0;
  uint32_t amount = 0;
  TTndString<char> alias;
  TTndString<char> initials;
};

// One leaderboard of the player, with the details of its last fetch.
struct STndPokerDBLeaderboardRecord {
  // Bit 0: kept only for a details subscriber (not in the player's list);
  // bit 1: the leaderboard of the current daily-specials event.
  static constexpr int32_t kPlaceholder = 1;
  static constexpr int32_t kDailySpecials = 2;

  // Zero-based; -1 when unknown or unranked.
  int32_t position = -1;
  uint32_t points = 0;
  TTndString<char> id;
  TTndString<char> name;
  TTndString<char> unit;
  // Index in the last list reply.
  int32_t order = 0;
  // -1 until known.
  int32_t size = -1;
  // Seconds on the server clock.
  uint64_t start = 0;
  uint64_t end = 0;
  // The "updated" stamp of the last details applied; 0 when none.
  int64_t updated = 0;
  TTndString<char> optInCategory;
  int32_t flags = 0;
  std::vector<STndPokerDBLeaderboardPlayerRecord> players;
};

inline constexpr const char* kLeaderboardsTableGuid = "b4242a4e-ffa0-43fb-82c2-8405dbcdb9e3";

// The player's leaderboards and the details of the watched ones, fetched and
// refreshed by the table itself once somebody subscribes. Game types: -1 any,
// 0 cash game, 1 tournament, 2 sit-and-go (never has leaderboards), 3 jackpot
// sit-and-go. Any thread; results are copies.
class ITndPokerDBLeaderboardsTable : public virtual ITndPokerDBPromotionTable {
 public:
  ~ITndPokerDBLeaderboardsTable() override = default;

  // True at once for a known name; else the result of the list fetch.
  virtual bool SubscribeListUpdates(const TTndString<char>& name) = 0;
  // True only when the last list subscriber left.
  virtual bool UnsubscribeListUpdates(const TTndString<char>& name) = 0;
  // An unknown leaderboard is created as a placeholder only with flags >= 1.
  virtual bool SubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>& name,
                                                int32_t flags) = 0;
  // True when the name was removed.
  virtual bool UnsubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>& name) = 0;
  virtual void UnsubscribeAll() = 0;
  virtual uint32_t GetActiveLeaderboardsCount(int32_t gameType) = 0;
  virtual bool HasActiveLeaderboards(int32_t gameType) = 0;
  // The running leaderboards in list order.
  virtual std::vector<STndPokerDBLeaderboardRecord> GetLeaderboards(int32_t gameType) = 0;
  virtual bool GetLeaderboard(const TTndString<char>& id, STndPokerDBLeaderboardRecord& out) = 0;

  // The names the promotion providers use for the same answers.
  bool HasRunningLeaderboards(int32_t gameType) { return HasActiveLeaderboards(gameType); }
  std::vector<STndPokerDBLeaderboardRecord> GetRunningLeaderboards(int32_t gameType) {
    return GetLeaderboards(gameType);
  }
};

}  // namespace tndpokerlib
