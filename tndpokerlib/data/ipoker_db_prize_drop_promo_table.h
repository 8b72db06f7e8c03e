#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_promotion_table.h"

namespace tndpokerlib {

inline constexpr const char* kPrizeDropPromoTableGuid = "7472e455-dae1-4450-aa2c-56063e4cc274";

// The prize-drop promotion of one day: per tier its awarded and total drops
// and the games it drops in. GetProgress sums the tiers; GetEndTime is the
// last second of the day. Any thread.
class ITndPokerDBPrizeDropPromoTable : public virtual ITndPokerDBPromotionTable {
 public:
  ~ITndPokerDBPrizeDropPromoTable() override = default;

  // {awarded, total} of the tier; {0, 0} without it or its two awards.
  virtual SPromotionProgress GetTierAwards(int32_t tier) = 0;
  // The sums over the tiers dropping in the game.
  virtual SPromotionProgress GetGameAwards(uint64_t gameId) = 0;
  // The tier object, shared; empty when absent.
  virtual TndVariantPtr GetTier(int32_t tier) = 0;

  // The name the promotion providers use for the same answer.
  TndVariantPtr GetTierRecord(int32_t tier) { return GetTier(tier); }
};

}  // namespace tndpokerlib
