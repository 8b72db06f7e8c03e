#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_promotion_table.h"

namespace tndpokerlib {

// Keys the progress of a token-tier promo game by kind of play: table type
// (0 cash game, 2 sit-and-go, 3 jackpot sit-and-go) and sub-type (2 of type
// 0 is the fast-cash format).
struct SPromoGameProgressKey {
  int32_t tableType = 0;
  int32_t subType = 0;
  bool operator<(const SPromoGameProgressKey& other) const {
    return tableType != other.tableType ? tableType < other.tableType : subType < other.subType;
  }
};

// One token-and-tier promotion mini-game: its tiers and their games, the
// tokens held per tier, the progress towards the next token and its windows.
// GetProgress gives the sum of the tokens as done. Any thread.
class ITndTokensTiersPromoGameTable : public virtual ITndPokerDBPromotionTable {
 public:
  ~ITndTokensTiersPromoGameTable() override = default;

  // In range and with at least one game list.
  virtual bool HasTier(int32_t index) = 0;
  virtual uint32_t GetTierCount() = 0;
  // The lowest tier listing the game: with table type -1 in any list, else in
  // the type's list, then the list of type -1. -1 when none.
  virtual int32_t FindTier(int32_t gameId, int32_t tableType) = 0;
  // 0 out of range.
  virtual int32_t GetTokensAvailable(int32_t tier) = 0;
  // {0, 0} for an absent key or an index out of range.
  virtual SPromotionProgress GetProgressState(const SPromoGameProgressKey& key, int32_t index) = 0;
  virtual SPromotionProgress GetProgressStateFor(int32_t tableType, int32_t subType, int32_t index) = 0;
  virtual SPromotionProgress GetPaidProgress(int32_t index) = 0;
  // The running campaign's end, server seconds; 0 when not received.
  virtual int64_t GetEndingTime() = 0;
  // A copy of the campaign's "customData" (its elements shared and never changed).
  virtual CTndVariant GetCustomData() = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // IsRunning.
  bool IsActive() { return IsRunning(); }
  // GetPaidProgress.
  SPromotionProgress GetDailyProgress(int32_t index) { return GetPaidProgress(index); }
  // GetProgressState.
  SPromotionProgress GetGameTypeProgress(const SPromoGameProgressKey& key, int32_t index) {
    return GetProgressState(key, index);
  }
  // GetEndTime, the visible end; the running campaign's end is GetEndingTime.
  uint64_t GetVisibleEndTime() { return GetEndTime(); }
};

}  // namespace tndpokerlib
