#pragma once

#include <cstdint>
#include <mutex>

#include "foundation/variant.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/ijuggler.h"

namespace libvint {

// The juggler's timer: calls a callable with one argument value after a delay,
// or repeatedly at a fixed interval, on the render thread that advances it.
// Made by IJuggler::DelayCall and DelayCallRepeating; whoever keeps the
// returned pointer keeps the call alive. Its last run first dispatches
// "remove_from_juggler" on it, then calls the callable. Its operations may be
// called from any thread; no lock of the call is held while the callable runs
// or the event is dispatched.
class CDelayedCall : public CEventDispatcher, public IAnimateable {
 public:
  using TCallback = IJuggler::TCallback;

  // A delay below 1 becomes 1; runs once.
  CDelayedCall(TCallback callback, int64_t delayMs, const CTndVariant& argument);

  // Waits again from the start with these values and a repeat count of 1. A
  // call that was taken out of its juggler runs only after a new Add.
  virtual void Reset(TCallback callback, int64_t delayMs, const CTndVariant& argument);
  // Advances by what is left of the current period, so that it ends now.
  virtual void AdvanceToEnd();
  // True after the last run.
  virtual bool IsComplete() const;
  virtual int64_t GetTotalTime() const;
  virtual int64_t GetCurrentTime() const;
  virtual int32_t GetRepeatCount() const;
  // 1 runs once, n > 1 runs n times, 0 runs until removed, negative as 1.
  virtual void SetRepeatCount(int32_t repeatCount);
  virtual TCallback GetCallback() const;

  // Ends as many periods as the elapsed time covers and runs the callable once
  // for each; the rest carries into the next period. A negative elapsed time
  // counts as 0.
  void AdvanceTime(int64_t elapsedMs) override;

 private:
  // One step of AdvanceTime: ends at most one period of the remaining time and
  // leaves in `remainingMs` what is left for the next; false when no period
  // ended (or the call is complete).
  bool EndPeriod(int64_t& remainingMs);

  mutable std::mutex m_mutex;
  int64_t m_totalTime;
  int64_t m_currentTime = 0;
  TCallback m_callback;
  CTndVariant m_argument;
  int32_t m_repeatCount = 1;
};

}  // namespace libvint
