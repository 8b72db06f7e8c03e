#include "tndpokerlib/data/jackpot_prize_pool.h"

#include <cmath>
#include <limits>

#include "foundation/numeric_cast.h"

namespace tndpokerlib {

namespace {

constexpr int64_t kThousand = 1000;

int64_t Saturate(__int128 value) {
  if (value > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (value < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Division rounding towards minus infinity, so that negative amounts round
// half up as the positive ones do.
__int128 FloorDivide(__int128 value, int64_t divisor) {
  __int128 quotient = value / divisor;
  if (value % divisor != 0 && value < 0) --quotient;
  return quotient;
}

}  // namespace

int64_t TndJackpotPrizePool(int64_t buyInCents, double multiplier) {
  if (std::isnan(multiplier) || buyInCents == 0) return 0;
  const double thousandths = std::round(multiplier * kThousand);
  // A multiplier whose thousandths leave the integer's range gives an amount
  // beyond it for every buy-in but the smallest: the double's product then.
  if (std::fabs(thousandths) >= 0x1p62) return TndClampToInteger<int64_t>(static_cast<double>(buyInCents) * multiplier);
  const int64_t m = TndClampToInteger<int64_t>(thousandths);
  const __int128 product = static_cast<__int128>(buyInCents) * m + kThousand / 2;
  return Saturate(FloorDivide(product, kThousand));
}

}  // namespace tndpokerlib
