#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// Readers of the jackpot knockout records ("bounties" entries, elimination
// records of "bountyreveal") and of the definitions of their views. Servers
// and definitions send numbers in every form: integers as they are, float
// and double truncated (saturated, NaN as 0), a bool as 0 or 1, a decimal
// text by its leading digits; anything else is 0. Never throws. Any thread.
int64_t TndJpPkoReadInt64(const CTndVariant* value);
int32_t TndJpPkoReadInt32(const CTndVariant* value);
// The "alias" of a record as text; empty when missing or not a string.
TTndString<char> TndJpPkoAlias(const CTndVariant* record);
// True for a non-empty vector or map.
bool TndJpPkoIsFilled(const CTndVariant& value);

}  // namespace tndpokerlib
