#pragma once

#include <cstdint>
#include <mutex>

// The one source of seeds for the random engines that pick a presentation
// or a time-out choice (the promotion games' draws, the token win
// animation's colours). By default each seed is the monotonic clock's tick
// count, mixed with the number of seeds handed out so far, so that two
// engines made within one tick still differ. A test fixes the provider to
// hand out first, first + 1, ... instead, so that every engine made after it
// replays the same draws; UseClock restores the default. Process-wide
// through GetInstance, never destroyed; any thread.
//   CTndRandomSeedProvider::GetInstance()->FixForTests(7); ...; CTndRandomSeedProvider::GetInstance()->UseClock();
class CTndRandomSeedProvider {
 public:
  static CTndRandomSeedProvider* GetInstance();

  // A provider of its own; the process uses GetInstance.
  CTndRandomSeedProvider() = default;
  CTndRandomSeedProvider(const CTndRandomSeedProvider&) = delete;
  CTndRandomSeedProvider& operator=(const CTndRandomSeedProvider&) = delete;

  uint64_t NextSeed();
  // From now on `first`, then one more with each call (wrapping at 2^64).
  void FixForTests(uint64_t first);
  void UseClock();
  bool IsFixed();

 private:
  std::mutex m_mutex;
  bool m_fixed = false;
  uint64_t m_nextFixed = 0;
  uint64_t m_handedOut = 0;
};
