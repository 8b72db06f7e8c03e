#include "tndpokerlib/services/guarded_delayed_call.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/variant.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/ijuggler.h"

namespace tndpokerlib {

// Shared by the owner and every armed callback, so that a late callback
// finds it alive and sees that its generation is over.
struct CTndGuardedDelayedCall::SGuard {
  explicit SGuard(std::shared_ptr<std::recursive_mutex> ownerMutex)
      : mutex(ownerMutex ? std::move(ownerMutex) : std::make_shared<std::recursive_mutex>()) {}

  std::shared_ptr<std::recursive_mutex> mutex;
  bool alive = true;
  bool armed = false;
  uint64_t generation = 0;
  std::function<void()> work;
  std::shared_ptr<libvint::IAnimateable> handle;
};

CTndGuardedDelayedCall::CTndGuardedDelayedCall(std::shared_ptr<std::recursive_mutex> ownerMutex)
    : m_guard(std::make_shared<SGuard>(std::move(ownerMutex))) {}

CTndGuardedDelayedCall::~CTndGuardedDelayedCall() {
  std::lock_guard<std::recursive_mutex> lock(*m_guard->mutex);
  m_guard->alive = false;
  m_guard->armed = false;
  ++m_guard->generation;
  m_guard->work = nullptr;
  m_guard->handle.reset();
}

bool CTndGuardedDelayedCall::Arm(libvint::IJuggler* juggler, int64_t delayMs, std::function<void()> work) {
  if (juggler == nullptr || !work) return false;
  std::lock_guard<std::recursive_mutex> lock(*m_guard->mutex);
  const uint64_t generation = ++m_guard->generation;
  m_guard->work = std::move(work);
  m_guard->armed = true;
  Schedule(m_guard, juggler, generation, std::max<int64_t>(0, delayMs));
  return true;
}

void CTndGuardedDelayedCall::Stop() {
  std::lock_guard<std::recursive_mutex> lock(*m_guard->mutex);
  ++m_guard->generation;
  m_guard->armed = false;
  m_guard->work = nullptr;
  m_guard->handle.reset();
}

bool CTndGuardedDelayedCall::IsArmed() const {
  std::lock_guard<std::recursive_mutex> lock(*m_guard->mutex);
  return m_guard->armed;
}

int64_t CTndGuardedDelayedCall::ClampDelayMs(int64_t delayMs) { return std::clamp<int64_t>(delayMs, 0, kMaxDelayMs); }

int64_t CTndGuardedDelayedCall::DelayUntilMs(int64_t boundarySeconds, int64_t nowSeconds) {
  int64_t seconds = 0;
  if (__builtin_sub_overflow(boundarySeconds, nowSeconds, &seconds))
    seconds = boundarySeconds > nowSeconds ? std::numeric_limits<int64_t>::max() : 0;
  if (seconds <= 0) return 0;
  int64_t milliseconds = 0;
  if (__builtin_mul_overflow(seconds, int64_t{1000}, &milliseconds)) milliseconds = kMaxDelayMs;
  return ClampDelayMs(milliseconds);
}

// The caller holds the guard. The juggler keeps the call weakly: the handle
// in the guard is its only strong hold, so that Stop cancels it.
void CTndGuardedDelayedCall::Schedule(const std::shared_ptr<SGuard>& guard, libvint::IJuggler* juggler,
                                      uint64_t generation, int64_t remainingMs) {
  const int64_t stepMs = ClampDelayMs(remainingMs);
  std::weak_ptr<SGuard> weakGuard = guard;
  guard->handle = juggler->DelayCall(
      [weakGuard, juggler, generation, left = remainingMs - stepMs](const CTndVariant&) {
        if (std::shared_ptr<SGuard> alive = weakGuard.lock()) Fire(alive, juggler, generation, left);
      },
      std::max<int64_t>(1, stepMs), CTndVariant());
}

void CTndGuardedDelayedCall::Fire(const std::shared_ptr<SGuard>& guard, libvint::IJuggler* juggler, uint64_t generation,
                                  int64_t remainingMs) {
  std::lock_guard<std::recursive_mutex> lock(*guard->mutex);
  if (!guard->alive || !guard->armed || guard->generation != generation) return;
  if (remainingMs > 0) {
    Schedule(guard, juggler, generation, remainingMs);
    return;
  }
  guard->armed = false;
  // The work may arm again, which replaces guard->work: run a copy.
  const std::function<void()> work = guard->work;
  work();
}

}  // namespace tndpokerlib
