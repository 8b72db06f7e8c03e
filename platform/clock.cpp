#include "platform/clock.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace platform::clock {

namespace {

using TSource = std::function<int64_t()>;

// The fast path reads only the flag; the source itself is swapped under the mutex.
std::atomic<bool> g_useTestSource{false};
std::mutex g_sourceMutex;
std::shared_ptr<const TSource> g_testSource;
std::atomic<bool> g_useWallTestSource{false};
std::shared_ptr<const TSource> g_wallTestSource;

int64_t SystemNs(clockid_t clockId) {
  timespec now{};
  clock_gettime(clockId, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::shared_ptr<const TSource> TestSource() {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  return g_testSource;
}

std::shared_ptr<const TSource> WallTestSource() {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  return g_wallTestSource;
}

}  // namespace

int64_t MonotonicNs() {
  if (g_useTestSource.load(std::memory_order_acquire)) {
    if (const auto source = TestSource()) return (*source)();
  }
  return SystemNs(CLOCK_MONOTONIC);
}

int64_t MonotonicUs() { return MonotonicNs() / 1000; }

int64_t WallUnixSeconds() {
  if (g_useWallTestSource.load(std::memory_order_acquire)) {
    if (const auto source = WallTestSource()) return (*source)();
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec);
}

bool UtcFields(int64_t unixSeconds, std::tm& out) {
  const time_t seconds = static_cast<time_t>(unixSeconds);
  return gmtime_r(&seconds, &out) != nullptr;
}

void UseSourceForTests(std::function<int64_t()> monotonicNs) {
  std::shared_ptr<const TSource> source;
  if (monotonicNs) source = std::make_shared<const TSource>(std::move(monotonicNs));
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  g_testSource = std::move(source);
  g_useTestSource.store(g_testSource != nullptr, std::memory_order_release);
}

void UseSystemSource() { UseSourceForTests({}); }

void UseWallSourceForTests(std::function<int64_t()> wallUnixSeconds) {
  std::shared_ptr<const TSource> source;
  if (wallUnixSeconds) source = std::make_shared<const TSource>(std::move(wallUnixSeconds));
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  g_wallTestSource = std::move(source);
  g_useWallTestSource.store(g_wallTestSource != nullptr, std::memory_order_release);
}

void UseSystemWallSource() { UseWallSourceForTests({}); }

}  // namespace platform::clock
