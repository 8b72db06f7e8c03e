#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// One progress step of the wheel after a finished jackpot game.
struct STridora21ProgressUpdate {
  uint64_t id = 0;
  int32_t startFrom = 0;
  int32_t multiplier = 0;
  int32_t collectedMultiplier = 0;
  bool bust = false;
  TTndString<char> instance;
  int32_t winToken = -1;
  int32_t dailyAttemptsDone = 0;
  int32_t dailyAttemptsLimit = 0;
  bool ready = false;
  bool announced = false;
};

// The token-wheel promo game "tridora21", earned by playing jackpot
// sit-and-go games. Reached by QueryInterface with kTridora21ItemInterfaceId.
// GetEndTime is the visible end; the campaign's own end is GetEndingTime.
class IPromotionProviderItemTridora21 : public IPromotionProviderItem {
 public:
  ~IPromotionProviderItemTridora21() override = default;

  // (done, limit).
  virtual SPromotionProgress GetDailyAttempts() = 0;
  virtual int64_t GetEndingTime() = 0;
  virtual bool HasTier(int32_t tier) = 0;
  virtual int32_t GetTokensAvailable(int32_t tier) = 0;
  virtual int32_t GetTierCount() = 0;
  virtual std::vector<int32_t> GetRecentMultipliers() = 0;
  virtual int32_t GetCollectedMultiplier() = 0;
  // False when no update of that id is pending.
  virtual bool GetProgressUpdate(uint64_t id, STridora21ProgressUpdate& out) = 0;
  virtual bool NotifyInstanceReady(const TTndString<char>& instance) = 0;
  // Always false.
  virtual bool ConsumeProgressUpdate(uint64_t id) = 0;
  virtual bool HasAttemptsLeft() = 0;
  virtual bool IsGameIncluded(int32_t gameId) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // HasAttemptsLeft.
  bool HasOpenProgress() { return HasAttemptsLeft(); }
  // HasAttemptsLeft.
  bool CanPlayToday() { return HasAttemptsLeft(); }
  // HasAttemptsLeft.
  bool IsActive() { return HasAttemptsLeft(); }
  // IsGameIncluded.
  bool AppliesToGame(int32_t gameId) { return IsGameIncluded(gameId); }
  // IsGameIncluded.
  bool IsGameEligible(int32_t gameId) { return IsGameIncluded(gameId); }
  // NotifyInstanceReady.
  bool TrackTableInstance(const TTndString<char>& instance) { return NotifyInstanceReady(instance); }
  // GetProgressUpdate.
  bool GetProgressStep(uint64_t id, STridora21ProgressUpdate& out) { return GetProgressUpdate(id, out); }
  // ConsumeProgressUpdate.
  bool ConsumeProgressStep(uint64_t id) { return ConsumeProgressUpdate(id); }
  // HasTier.
  bool IsTierUnlocked(int32_t tier) { return HasTier(tier); }
  // GetTokensAvailable.
  int32_t GetTierTokens(int32_t tier) { return GetTokensAvailable(tier); }
  // GetEndTime (the visible end).
  int64_t GetVisibleEndTime() { return GetEndTime(); }
};

}  // namespace tndpokerlib
