#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/server_clock.h"
#include "platform/clock.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

class ServerTimeTest : public testing::Test {
 protected:
  ~ServerTimeTest() override { TndSetServerClockOffset(0); }
};

TEST_F(ServerTimeTest, AddsTheServerClockOffsetToTheLocalClock) {
  TndSetServerClockOffset(-90061);
  const int64_t before = platform::clock::WallUnixSeconds();
  const int64_t serverNow = TndGetServerTime();
  const int64_t after = platform::clock::WallUnixSeconds();

  EXPECT_GE(serverNow, before - 90061);
  EXPECT_LE(serverNow, after - 90061);
}

TEST_F(ServerTimeTest, WeekdayOfAnInstantInUtc) {
  struct SCase {
    uint64_t seconds;
    int weekday;
  };
  for (const SCase& expected : {SCase{1, 4},              // 1970-01-01, a Thursday
                                SCase{1714867200, 0},     // 2024-05-05 00:00, a Sunday
                                SCase{1714867199, 6},     // the Saturday's last second
                                SCase{4102444800, 5},     // 2100-01-01, a Friday
                                SCase{UINT64_MAX, 4}}) {  // far future, no overflow
    EXPECT_EQ(TndGetWeekday(expected.seconds), expected.weekday) << expected.seconds;
  }
}

TEST_F(ServerTimeTest, WeekdayOfTheServersNowFollowsTheOffset) {
  // Retried in the unlikely case that midnight passes during a round.
  for (int round = 0; round < 3; ++round) {
    const int64_t day = platform::clock::WallUnixSeconds() / 86400;
    TndSetServerClockOffset(0);
    const int today = TndGetServerWeekday();
    const int zeroMeansNow = TndGetWeekday(0);
    TndSetServerClockOffset(3 * 86400);
    const int inThreeDays = TndGetServerWeekday();
    if (platform::clock::WallUnixSeconds() / 86400 != day) continue;

    EXPECT_EQ(today, static_cast<int>((day + 4) % 7));
    EXPECT_EQ(zeroMeansNow, today);
    EXPECT_EQ(inThreeDays, (today + 3) % 7);
    return;
  }
  FAIL() << "the day changed in every round";
}

}  // namespace
}  // namespace tndpokerlib
