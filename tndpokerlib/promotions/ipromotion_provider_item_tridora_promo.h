#pragma once

#include <cstdint>
#include <vector>

#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {

// The launch promotion of the jackpot sit-and-go format ("tridorapromo"):
// its levels, each tied to one jackpot sit-and-go queue, and the nudge delay
// tables use. Reached by QueryInterface with kTridoraPromoItemInterfaceId.
class IPromotionProviderItemTridoraPromo : public IPromotionProviderItem {
 public:
  ~IPromotionProviderItemTridoraPromo() override = default;

  virtual bool IsMystery() = 0;
  virtual bool IsTimeBased() = 0;
  virtual bool IsSngQueueAvailable(uint32_t sngId) = 0;
  // -1 no nudge, 0 now, n > 0 in n seconds.
  virtual int64_t GetTableNudgeDelay(int32_t gameKind, uint64_t gameId) = 0;
  // -1 while the promotion does not run, 0 without an active level.
  virtual int32_t GetActiveLevelId() = 0;
  virtual void GetLevels(std::vector<TndTridoraPhasePtr>& out) = 0;
  virtual int64_t GetNextRoundStart() = 0;
  virtual TndTridoraPhasePtr GetLevel(uint32_t sngId) = 0;
  virtual TndTridoraPhasePtr GetActiveLevel() = 0;
  // Time-based mode: the first level whose end lies after now.
  virtual TndTridoraPhasePtr GetCurrentTimedLevel() = 0;
  virtual bool HasLevelInfo() = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // IsAvailable (null filter).
  bool IsActive(int32_t) { return IsAvailable(nullptr); }
  // GetActiveLevel.
  TndTridoraPhasePtr GetActiveJackpot() { return GetActiveLevel(); }
  // GetActiveLevel.
  TndTridoraPhasePtr GetActiveRecord() { return GetActiveLevel(); }
  // GetLevel.
  TndTridoraPhasePtr GetGameData(uint32_t sngId) { return GetLevel(sngId); }
  // GetLevel.
  TndTridoraPhasePtr GetRecord(uint32_t sngId) { return GetLevel(sngId); }
  // GetLevels.
  void GetRecords(std::vector<TndTridoraPhasePtr>& out) { GetLevels(out); }
  // GetCurrentTimedLevel.
  TndTridoraPhasePtr GetCurrentPhase() { return GetCurrentTimedLevel(); }
  // GetCurrentTimedLevel.
  TndTridoraPhasePtr GetCurrentRound() { return GetCurrentTimedLevel(); }
  // GetActiveLevelId.
  int32_t GetActiveGameId() { return GetActiveLevelId(); }
  // HasLevelInfo.
  bool HasNextRound() { return HasLevelInfo(); }
  // HasLevelInfo.
  bool HasActiveOrUpcomingRound() { return HasLevelInfo(); }
  // IsSngQueueAvailable.
  bool IsGameAvailable(uint32_t sngId) { return IsSngQueueAvailable(sngId); }
  // GetTableNudgeDelay.
  int64_t GetNudgeDelay(int32_t gameKind, uint64_t gameId) { return GetTableNudgeDelay(gameKind, gameId); }
};

}  // namespace tndpokerlib
