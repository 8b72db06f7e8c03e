#include "foundation/random_seed_provider.h"

#include <chrono>

namespace {

// The golden ratio's step: successive counts land far apart in the seed space.
constexpr uint64_t kCountStep = 0x9E3779B97F4A7C15ull;

}  // namespace

CTndRandomSeedProvider* CTndRandomSeedProvider::GetInstance() {
  // Never destroyed: engines may be made by threads still running at exit.
  static CTndRandomSeedProvider* const instance = new CTndRandomSeedProvider();
  return instance;
}

uint64_t CTndRandomSeedProvider::NextSeed() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (m_fixed) return m_nextFixed++;
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return ticks + kCountStep * ++m_handedOut;
}

void CTndRandomSeedProvider::FixForTests(uint64_t first) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_fixed = true;
  m_nextFixed = first;
}

void CTndRandomSeedProvider::UseClock() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_fixed = false;
}

bool CTndRandomSeedProvider::IsFixed() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_fixed;
}
