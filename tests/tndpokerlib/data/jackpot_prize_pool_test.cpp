#include "tndpokerlib/data/jackpot_prize_pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tndpokerlib::TndJackpotPrizePool;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(JackpotPrizePoolTest, IsExactInThousandthsRoundingHalfUpAndSaturating) {
  struct SCase {
    int64_t buyIn;
    double multiplier;
    int64_t prize;
  };
  const SCase cases[] = {
      // Single precision gives 1,000,000,960 or 1,000,001,024 here.
      {1000001, 1000.0, 1000001000},
      {16777217, 1.0, 16777217},
      {3, 2.5, 8},     // 7.5 rounds up
      {3, 0.5, 2},     // 1.5 too
      {1, 0.4999, 1},  // rounded once to 0.5, then 0.5 up
      {1, 0.4994, 0},
      {10, 1.1f, 11},  // the float's 1.10000002 is 1100 thousandths
      {-100, 2.0, -200},
      {-3, 0.5, -1},  // -1.5 rounds up to -1
      {0, 1e300, 0},
      {500, std::nan(""), 0},
      {kMax, 4000000000.0, kMax},
      {kMin, 2.0, kMin},
      {500, std::numeric_limits<double>::infinity(), kMax},
      {500, -std::numeric_limits<double>::infinity(), kMin},
      {2, 1e16, 20000000000000000},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(TndJackpotPrizePool(c.buyIn, c.multiplier), c.prize) << c.buyIn << " x " << c.multiplier;
  }
}

}  // namespace
