#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace libvint {
class IAnimateable;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

// A one-shot delayed call on a window's juggler that can be stopped from any
// thread without racing the call: once Stop (or the destructor) returns, the
// work does not start any more, and a work that was running has finished.
// The services and promotion providers own one per timer and arm it from
// their message handling; the work runs on the juggler's render thread with
// the guard mutex locked. An owner whose work and handlers share state gives
// its own recursive mutex, so that its handlers may Stop while holding it
// (one lock, no order to keep) and the work may Arm or Stop again.
// Delays are clamped to [0, kMaxDelayMs]; a longer delay runs in steps and
// the work runs only after the last one.
//   m_endCall.Arm(juggler, CTndGuardedDelayedCall::DelayUntilMs(end, now), [this] { OnEnd(); });
class CTndGuardedDelayedCall {
 public:
  static constexpr int64_t kMaxDelayMs = 7LL * 24 * 60 * 60 * 1000;

  // The guard mutex is `ownerMutex`, or one of the call's own when null.
  explicit CTndGuardedDelayedCall(std::shared_ptr<std::recursive_mutex> ownerMutex = nullptr);
  // Stops; the owner's members the work uses must still be alive here, so
  // an owner declares its calls after those members.
  ~CTndGuardedDelayedCall();
  CTndGuardedDelayedCall(const CTndGuardedDelayedCall&) = delete;
  CTndGuardedDelayedCall& operator=(const CTndGuardedDelayedCall&) = delete;

  // Replaces any pending call by `work` after `delayMs`. False, nothing
  // armed, for a null juggler or an empty work.
  bool Arm(libvint::IJuggler* juggler, int64_t delayMs, std::function<void()> work);
  // Waits for a running work on another thread; from inside the work it
  // only cancels what the work has not armed again.
  void Stop();
  bool IsArmed() const;

  // The delay clamped to [0, kMaxDelayMs].
  static int64_t ClampDelayMs(int64_t delayMs);
  // (boundary - now) seconds as milliseconds, saturated instead of
  // overflowing, then clamped; 0 for a boundary already passed.
  static int64_t DelayUntilMs(int64_t boundarySeconds, int64_t nowSeconds);

 private:
  struct SGuard;

  static void Schedule(const std::shared_ptr<SGuard>& guard, libvint::IJuggler* juggler, uint64_t generation,
                       int64_t remainingMs);
  static void Fire(const std::shared_ptr<SGuard>& guard, libvint::IJuggler* juggler, uint64_t generation,
                   int64_t remainingMs);

  std::shared_ptr<SGuard> m_guard;
};

}  // namespace tndpokerlib
