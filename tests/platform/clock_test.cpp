#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>

namespace {

namespace clock = platform::clock;

// Puts the system clock back after each test, whatever it replaced.
class CClockTest : public testing::Test {
 protected:
  void TearDown() override {
    clock::UseSystemSource();
    clock::UseSystemWallSource();
  }
};

TEST_F(CClockTest, WallTestSourceDrivesTheWallClockOnlyUntilRestored) {
  std::atomic<int64_t> wall{1'700'000'000};
  clock::UseWallSourceForTests([&] { return wall.load(); });
  EXPECT_EQ(clock::WallUnixSeconds(), 1'700'000'000);
  wall = 1'700'000'061;
  int64_t seen = 0;
  std::thread([&] { seen = clock::WallUnixSeconds(); }).join();
  EXPECT_EQ(seen, 1'700'000'061);
  // The monotonic clock keeps its own source.
  EXPECT_NE(clock::MonotonicNs(), 1'700'000'061);

  clock::UseSystemWallSource();
  const int64_t system =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(std::abs(clock::WallUnixSeconds() - system), 1);
}

TEST_F(CClockTest, TestSourceDrivesBothMonotonicReadings) {
  std::atomic<int64_t> nowNs{1'999'999};
  clock::UseSourceForTests([&] { return nowNs.load(); });
  EXPECT_EQ(clock::MonotonicNs(), 1'999'999);
  EXPECT_EQ(clock::MonotonicUs(), 1'999);  // truncated, not rounded
  nowNs = 51'000'000;
  EXPECT_EQ(clock::MonotonicUs(), 51'000);
}

TEST_F(CClockTest, TestSourceIsSeenByOtherThreads) {
  clock::UseSourceForTests([] { return int64_t{42}; });
  int64_t seen = 0;
  std::thread([&] { seen = clock::MonotonicNs(); }).join();
  EXPECT_EQ(seen, 42);
}

TEST_F(CClockTest, SystemSourceComesBackAndNeverRunsBackwards) {
  clock::UseSourceForTests([] { return int64_t{42}; });
  clock::UseSystemSource();
  const int64_t first = clock::MonotonicNs();
  EXPECT_GT(first, 42);
  EXPECT_GE(clock::MonotonicNs(), first);
  EXPECT_GE(clock::MonotonicUs(), first / 1000);

  clock::UseSourceForTests([] { return int64_t{42}; });
  clock::UseSourceForTests({});
  EXPECT_GE(clock::MonotonicNs(), first);
}

TEST_F(CClockTest, WallClockAgreesWithTheSystemTime) {
  // std::time reads the coarse clock, which can lag a second boundary behind.
  const auto systemSeconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const int64_t before = systemSeconds();
  const int64_t wall = clock::WallUnixSeconds();
  const int64_t after = systemSeconds();
  EXPECT_GE(wall, before);
  EXPECT_LE(wall, after);
}

TEST(UtcFieldsTest, SplitsUnixTimesIntoCalendarFields) {
  struct SCase {
    int64_t unixSeconds;
    int year, month, day, hour, minute, second, weekday;
  };
  const SCase cases[] = {
      {0, 1970, 1, 1, 0, 0, 0, 4},
      {-1, 1969, 12, 31, 23, 59, 59, 3},
      {951'782'400, 2000, 2, 29, 0, 0, 0, 2},        // leap day of a century year
      {4'102'444'799, 2099, 12, 31, 23, 59, 59, 4},  // beyond 32-bit time
  };
  for (const SCase& c : cases) {
    std::tm fields{};
    ASSERT_TRUE(clock::UtcFields(c.unixSeconds, fields)) << c.unixSeconds;
    EXPECT_EQ(fields.tm_year + 1900, c.year) << c.unixSeconds;
    EXPECT_EQ(fields.tm_mon + 1, c.month) << c.unixSeconds;
    EXPECT_EQ(fields.tm_mday, c.day) << c.unixSeconds;
    EXPECT_EQ(fields.tm_hour, c.hour) << c.unixSeconds;
    EXPECT_EQ(fields.tm_min, c.minute) << c.unixSeconds;
    EXPECT_EQ(fields.tm_sec, c.second) << c.unixSeconds;
    EXPECT_EQ(fields.tm_wday, c.weekday) << c.unixSeconds;
  }
}

TEST(UtcFieldsTest, RefusesTimesWhoseYearDoesNotFit) {
  std::tm fields{};
  EXPECT_FALSE(clock::UtcFields(std::numeric_limits<int64_t>::max(), fields));
}

}  // namespace
