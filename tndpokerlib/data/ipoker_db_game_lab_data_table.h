#pragma once

#include <cstdint>

#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kGameLabDataTableGuid = "db477d59-8cb9-44f8-b5ee-11239d678eef";

// The player's game-lab statistics by (category, subcategory, level); any thread.
class ITndPokerDBGameLabDataTable {
 public:
  virtual ~ITndPokerDBGameLabDataTable() = default;

  virtual int32_t GetLoyaltyLevel() = 0;
  // The stored data of the key, shared; a new empty variant when there is none.
  virtual TndVariantPtr GetData(int32_t category, int32_t subcategory, int32_t level) = 0;
  // Asks the server for a section's data, or for the available data with
  // (0, 0, 0); at most once per update interval and key, a refused request
  // being deferred to the end of its interval.
  virtual void RequestData(int32_t category, int32_t subcategory, int32_t level) = 0;
};

}  // namespace tndpokerlib
