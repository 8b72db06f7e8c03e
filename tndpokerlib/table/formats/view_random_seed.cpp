#include "tndpokerlib/table/formats/view_random_seed.h"

#include <mutex>
#include <random>

namespace tndpokerlib {

namespace {

std::mutex& SeedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<uint32_t>& TestSeed() {
  static std::optional<uint32_t> seed;
  return seed;
}

}  // namespace

uint32_t TndNextViewRandomSeed() {
  {
    const std::lock_guard<std::mutex> lock(SeedMutex());
    if (std::optional<uint32_t>& seed = TestSeed()) return (*seed)++;
  }
  std::random_device device;
  return device();
}

void TndSetViewRandomSeedForTests(std::optional<uint32_t> seed) {
  const std::lock_guard<std::mutex> lock(SeedMutex());
  TestSeed() = seed;
}

}  // namespace tndpokerlib
