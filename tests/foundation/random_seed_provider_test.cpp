#include "foundation/random_seed_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(RandomSeedProviderTest, ClockSeedsDifferFromCallToCallEvenWithinOneTick) {
  CTndRandomSeedProvider provider;
  EXPECT_FALSE(provider.IsFixed());
  std::set<uint64_t> seeds;
  // Far more calls than the clock has distinct ticks in that time on a coarse clock.
  for (int i = 0; i < 20000; ++i) seeds.insert(provider.NextSeed());
  EXPECT_EQ(seeds.size(), 20000u);
}

TEST(RandomSeedProviderTest, AFixedProviderReplaysItsSequenceUntilTheClockIsBack) {
  CTndRandomSeedProvider* provider = CTndRandomSeedProvider::GetInstance();
  ASSERT_EQ(provider, CTndRandomSeedProvider::GetInstance());
  ASSERT_FALSE(provider->IsFixed()) << "the process starts on the clock";

  provider->FixForTests(7);
  EXPECT_TRUE(provider->IsFixed());
  const uint64_t first[] = {provider->NextSeed(), provider->NextSeed(), provider->NextSeed()};
  EXPECT_EQ(std::vector<uint64_t>(std::begin(first), std::end(first)), (std::vector<uint64_t>{7, 8, 9}));
  // Two engines of one test: distinct draws, the same again on the next run.
  std::mt19937_64 game(first[0]);
  std::mt19937_64 other(first[1]);
  const uint64_t gameDraw = game();
  EXPECT_NE(gameDraw, other());
  provider->FixForTests(7);
  EXPECT_EQ(std::mt19937_64(provider->NextSeed())(), gameDraw);

  provider->FixForTests(UINT64_MAX);
  EXPECT_EQ(provider->NextSeed(), UINT64_MAX);
  EXPECT_EQ(provider->NextSeed(), 0u) << "the sequence wraps";

  provider->UseClock();
  EXPECT_FALSE(provider->IsFixed());
  EXPECT_NE(provider->NextSeed(), 1u);
}

TEST(RandomSeedProviderTest, ConcurrentCallersNeverShareASeed) {
  constexpr int kThreads = 8;
  constexpr int kCallsEach = 4000;
  constexpr uint64_t kFirst = 1000;
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed" : "clock");
    CTndRandomSeedProvider provider;
    if (fixed) provider.FixForTests(kFirst);
    std::vector<std::vector<uint64_t>> drawn(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        for (int i = 0; i < kCallsEach; ++i) drawn[t].push_back(provider.NextSeed());
      });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<uint64_t> all;
    for (const std::vector<uint64_t>& seeds : drawn) {
      // Each caller sees its own seeds in the provider's order.
      if (fixed) {
        EXPECT_TRUE(std::is_sorted(seeds.begin(), seeds.end()));
      }
      all.insert(all.end(), seeds.begin(), seeds.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a seed handed out twice";
    if (fixed) {
      EXPECT_EQ(all.front(), kFirst);
      EXPECT_EQ(all.back(), kFirst + kThreads * kCallsEach - 1) << "no seed of the sequence skipped";
    }
  }
}

}  // namespace
