#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "tndpokerlib/promogames/ipoker_promotion_game_data_storage.h"

namespace tndpokerlib {

// The storage of a promotion game played in tiers for tokens: per tier its
// token and prize counts, and the tier of the round in progress. Owned by its
// game module; the module's window thread.
class ITndPokerTokensTiersPromotionGameDataStorage : public ITndPokerPromotionGameDataStorage {
 public:
  ~ITndPokerTokensTiersPromotionGameDataStorage() override = default;

  // Also known as SetDefaultTier.
  virtual void SetSelectedTier(int32_t tier) = 0;
  virtual int32_t GetCurrentTier() = 0;
  // Also known as GetTierTokens.
  virtual int32_t GetTokens(int32_t tier) = 0;
  virtual int32_t GetTierCount() = 0;
  // The tier of the round in progress or of the last play; negative when
  // none. Also known as GetActiveTier.
  virtual int32_t GetRoundTier() = 0;
  virtual TTndString<char> GetTierExtra(int32_t tier) = 0;
  // Also known as GetTierPrizeCount.
  virtual int32_t GetPrizeCount(int32_t tier) = 0;

  int32_t GetTierTokens(int32_t tier) { return GetTokens(tier); }
  int32_t GetActiveTier() { return GetRoundTier(); }
  int32_t GetTierPrizeCount(int32_t tier) { return GetPrizeCount(tier); }
};

}  // namespace tndpokerlib
