#pragma once

#include <cstdint>

namespace tndpokerlib {

// The jackpot a buy-in (in cents) wins at a multiplier: buy-in x multiplier
// rounded half up, reckoned exactly with the multiplier rounded once to
// thousandths. A NaN multiplier wins nothing; results beyond the integer's
// range saturate. Each caller picks its own fallback multiplier first.
//   int64_t cents = TndJackpotPrizePool(1000001, 1000.0);  // 1000001000
int64_t TndJackpotPrizePool(int64_t buyInCents, double multiplier);

}  // namespace tndpokerlib
