#include "platform/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::CSignalSet;

constexpr auto kNoWait = 0ms;
// Long enough never to expire on a loaded machine; a wait returns as soon as
// its signal is set, so passing tests never spend it.
constexpr auto kGuard = 10s;

TEST(SignalSetTest, WaitAnyAnswersTheLowestSetBitWithinTheMask) {
  struct SCase {
    uint32_t set;
    uint32_t mask;
    uint32_t expected;
  };
  const SCase cases[] = {
      {0b0011, 0b0011, 0b0001},                            // stop (bit 1) beats work
      {0b0010, 0b0011, 0b0010}, {0b1100, 0b0110, 0b0100},  // bits outside the mask do not count
      {0b1000, 0b0111, 0},                                 // only an unmasked bit: time-out
      {0b0000, 0b1111, 0},      {0x80000000u, 0xFFFFFFFFu, 0x80000000u},
  };
  for (const SCase& c : cases) {
    CSignalSet signals(c.set);
    EXPECT_EQ(signals.WaitAny(c.mask, kNoWait), c.expected) << "set " << c.set << " mask " << c.mask;
  }
}

TEST(SignalSetTest, EmptyMaskReturnsAtOnceEvenWithoutTimeout) {
  CSignalSet signals(0b1);
  EXPECT_EQ(signals.WaitAny(0), 0u);
  EXPECT_EQ(signals.WaitAnyAndClear(0), 0u);
  EXPECT_TRUE(signals.IsSet(0b1));
}

TEST(SignalSetTest, TimedWaitOnUnsetBitsTimesOut) {
  CSignalSet signals;
  EXPECT_EQ(signals.WaitAny(0b1, 1ms), 0u);
  EXPECT_EQ(signals.WaitAnyAndClear(0b1, 1ms), 0u);
}

TEST(SignalSetTest, WaitAnyLeavesSignalsSetAndResetClearsOnlyTheGivenBits) {
  CSignalSet signals;
  signals.Set(0b101);
  EXPECT_EQ(signals.WaitAny(0b100, kNoWait), 0b100u);
  EXPECT_EQ(signals.WaitAny(0b100, kNoWait), 0b100u);
  signals.Reset(0b100);
  EXPECT_FALSE(signals.IsSet(0b100));
  EXPECT_TRUE(signals.IsSet(0b001));
  EXPECT_TRUE(signals.IsSet(0b110 | 0b001));
}

TEST(SignalSetTest, WaitAnyAndClearClearsOnlyTheBitItReturns) {
  CSignalSet signals(0b011);
  EXPECT_EQ(signals.WaitAnyAndClear(0b011, kNoWait), 0b001u);
  EXPECT_FALSE(signals.IsSet(0b001));
  EXPECT_TRUE(signals.IsSet(0b010));
}

TEST(SignalSetTest, WaiterOnAnotherThreadWakesWhenItsBitIsSet) {
  CSignalSet signals;
  uint32_t fired = 0;
  std::thread waiter([&] { fired = signals.WaitAny(0b110); });
  signals.Set(0b001);  // not in the waiter's mask
  signals.Set(0b100);
  waiter.join();
  EXPECT_EQ(fired, 0b100u);
}

TEST(SignalSetTest, EachSetWakesOnlyOneAutoResetWaiter) {
  constexpr uint32_t kWork = 0b01;
  constexpr uint32_t kTaken = 0b10;
  CSignalSet work;
  CSignalSet reports;
  std::atomic<int> taken{0};
  auto waiter = [&] {
    if (work.WaitAnyAndClear(kWork, kGuard) == kWork) ++taken;
    reports.Set(kTaken);
  };
  std::thread first(waiter);
  std::thread second(waiter);

  work.Set(kWork);
  ASSERT_EQ(reports.WaitAnyAndClear(kTaken, kGuard), kTaken);
  EXPECT_EQ(taken.load(), 1);
  EXPECT_FALSE(work.IsSet(kWork));

  work.Set(kWork);
  first.join();
  second.join();
  EXPECT_EQ(taken.load(), 2);
  EXPECT_FALSE(work.IsSet(kWork));
}

TEST(ThisThreadIdTest, IsStablePerThreadAndDiffersBetweenThreads) {
  const uint64_t mine = platform::ThisThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(platform::ThisThreadId(), mine);
  uint64_t other = 0;
  std::thread([&] { other = platform::ThisThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
}

}  // namespace
