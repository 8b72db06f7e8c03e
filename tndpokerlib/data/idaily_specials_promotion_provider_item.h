#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// The interface id the daily-specials item answers through the promotions hub.
inline constexpr const char* kDailySpecialsPromotionProviderItemId = "72626326-c1fa-44d6-8dec-d2de417600ee";

// The daily-specials promotion item, as the leaderboards table asks it for
// the leaderboard of the current event.
class IDailySpecialsPromotionProviderItem {
 public:
  virtual ~IDailySpecialsPromotionProviderItem() = default;

  // Takes the provider's lock. False when there is no current event or its
  // leaderboard id is empty.
  virtual bool GetCurrentLeaderboard(TTndString<char>& id, TTndString<char>& title) = 0;
};

}  // namespace tndpokerlib
