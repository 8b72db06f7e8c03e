#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

// Puts the platform's monotonic clock on a value the test moves itself, for
// the lifetime of the object.
class CFakeClock {
 public:
  CFakeClock() {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
  }
  ~CFakeClock() { platform::clock::UseSystemSource(); }
  CFakeClock(const CFakeClock&) = delete;
  CFakeClock& operator=(const CFakeClock&) = delete;

  void AdvanceMs(int64_t ms) { m_nowNs += ms * 1000000; }
  void AdvanceNs(int64_t ns) { m_nowNs += ns; }
  int64_t NowMs() const { return m_nowNs.load() / 1000000; }

 private:
  // Starts well away from 0 so that nothing relies on a zero clock.
  std::atomic<int64_t> m_nowNs = 5'000'000'000'000;
};
