#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/event_dispatcher.h"

namespace libvint {

class CDisplayObject;
class IDisplayObject;

// Moves numeric properties of one display object from their current values
// to end values over a fixed time, shaped by a named easing (a transition);
// it can wait before starting, repeat, run every other cycle backwards, and
// call back at start, on each step, on each repeat and at the end. Whoever
// makes it owns it and hands it to the juggler of the target's window; the
// tween holds its target weakly and asks out of the juggler when it is done.
//   auto tween = std::make_shared<CTween>(panel, 300, "easeOut");
//   tween->MoveTo(0, 120); juggler->Add(tween);
// Values are written under the target's stage lock, taken before the tween's
// own lock; no lock of the tween is held while a callback runs.
class CTween : public CEventDispatcher, public IAnimateable {
 public:
  using TEasing = std::function<double(double)>;
  using TCallback = std::function<void(const CTndVariant& argument)>;

  // Fills the process-wide transition registry with the named easings; the
  // registry is filled once, whichever thread comes first, and only read
  // afterwards, so calling again changes nothing. Every lookup does it first.
  static void RegisterTransitions();
  // The easing of a transition name (case-sensitive); an empty function for
  // a name that is not registered.
  static const TEasing& GetTransitionSlot(const TTndString<char>& name);

  CTween(const std::shared_ptr<IDisplayObject>& target, int64_t durationMs, const TTndString<char>& transitionName);

  // Sets the tween up anew: no delay, no repeat, no properties or callbacks.
  // A duration below 1 becomes 1.
  virtual void Reset(const std::shared_ptr<IDisplayObject>& target, int64_t durationMs,
                     const TTndString<char>& transitionName);
  // Back to the start without properties; target, timing, transition and
  // callbacks stay, so that new properties can be given and the tween added again.
  virtual void ResetProperties();
  // Adds a property to move to endValue; its start value is read from the
  // target when the tween first applies values. Nothing once the target is gone.
  virtual void Animate(const TTndString<char>& property, const CTndVariant& endValue);
  virtual void ScaleTo(double scale);
  virtual void MoveTo(double x, double y);
  virtual void FadeTo(double alpha);
  // Waits delayMs before the first step.
  virtual void SetDelay(int64_t delayMs);
  // 1 runs one cycle, n > 1 n cycles, 0 until removed, negative as 1.
  virtual void SetRepeatCount(int32_t repeatCount);
  // Every odd cycle runs from the end values back to the start values.
  virtual void SetReverse(bool reverse);
  virtual int64_t GetDelay() const;
  virtual int64_t GetTotalTime() const;
  // Empty once the target no longer exists.
  virtual std::shared_ptr<IDisplayObject> GetTarget() const;
  virtual bool IsComplete() const;
  virtual void SetOnStart(TCallback callback, const CTndVariant& argument);
  virtual void SetOnUpdate(TCallback callback, const CTndVariant& argument);
  virtual void SetOnRepeat(TCallback callback, const CTndVariant& argument);
  virtual void SetOnComplete(TCallback callback, const CTndVariant& argument);
  // Jumps to the end: sets the end values exactly as given, asks out of the
  // juggler and calls the end callback. False (nothing changed) when the
  // target is gone or the tween is complete.
  virtual bool Finish();

  // The juggler's step on the render thread. A step that ends a cycle of a
  // repeating tween carries the time left over into the next cycle.
  void AdvanceTime(int64_t elapsedMs) override;

 private:
  struct SCallback {
    TCallback callback;
    CTndVariant argument;
  };

  // One cycle's share of a step: advances by at most what is left of the
  // current cycle and leaves the overshoot in `remainingMs`; false when the
  // step is over.
  bool AdvanceCycle(int64_t& remainingMs);
  // Writes the eased values; false when the target no longer exists.
  bool ApplyValues(double eased);
  static void Call(const SCallback& callback);

  std::weak_ptr<IDisplayObject> m_target;
  int64_t m_totalTime = 1;
  // Atomic: Finish and ResetProperties may run on another thread than the step.
  std::atomic<int64_t> m_currentTime = 0;
  int64_t m_delay = 0;
  std::atomic<int32_t> m_repeatCount = 1;
  bool m_reverse = false;
  std::atomic<int32_t> m_cycle = -1;
  TEasing m_transition;
  // Guards the tween's state: its target, timing, callbacks and the three
  // property lists; the juggler's step reads them on the render thread while
  // a reset or a new callback comes from another.
  mutable std::recursive_mutex m_lock;
  std::vector<TTndString<char>> m_propertyNames;
  std::vector<CTndVariant> m_startValues;
  std::vector<CTndVariant> m_endValues;
  SCallback m_onStart;
  SCallback m_onUpdate;
  SCallback m_onRepeat;
  SCallback m_onComplete;
};

}  // namespace libvint
