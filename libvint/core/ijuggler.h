#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/variant.h"

namespace libvint {

class CDisplayObject;
class IAnimateable;

// A window's scheduler of time-based objects: what is added is advanced once
// per frame on the window's render thread, for as long as its owner keeps it
// (the juggler holds weak references only). Every operation may be called from
// any thread, also from inside an advance; adds and removals never wait for a
// running advance. Reach a window's juggler with IWindow::GetJuggler.
//   m_blink = juggler->DelayCallRepeating([this](const CTndVariant&) { Blink(); }, 500, 0, {});
//   ...
//   juggler->Remove(m_blink);
class IJuggler {
 public:
  using TCallback = std::function<void(const CTndVariant& argument)>;

  virtual ~IJuggler() = default;

  // Queues the animateable; it joins at the start of the next advance and is
  // first advanced in that frame. Adding one that is in already does nothing;
  // an empty pointer is ignored.
  virtual void Add(const std::shared_ptr<IAnimateable>& animateable) = 0;
  // True when the animateable is in (queued adds do not count yet). May wait
  // briefly while a running advance touches the list.
  virtual bool Contains(const std::shared_ptr<IAnimateable>& animateable) = 0;
  // Takes the animateable out, or cancels its queued addition, so that it is
  // not advanced again, not even later in a running advance; safe from inside
  // an advance. Nothing when it is not in; an empty pointer is ignored.
  virtual void Remove(const std::shared_ptr<IAnimateable>& animateable) = 0;
  // Takes out every tween whose target is the object, also those still
  // queued, so that none is advanced again; null is ignored. May wait
  // briefly while a running advance touches the list.
  virtual void RemoveTweensOf(CDisplayObject* target) = 0;
  // Forgets queued adds and removals and takes every animateable out, without
  // telling them. For the window's teardown, after its render thread stopped.
  virtual void Purge() = 0;
  // One frame: advances everything that is in by the elapsed time. Called
  // by the window's render thread, outside the window's and stages' locks.
  virtual void AdvanceTime(int64_t elapsedMs) = 0;
  // The sum of every elapsed time given to the advances.
  virtual int64_t GetElapsedTime() = 0;
  // Schedules callback(argument) once, delayMs (at least 1) after the next
  // advance starts counting. Returns the delayed call, which the caller must
  // keep: it runs only while held, and Remove cancels it. Empty (nothing
  // scheduled) for an empty callback.
  virtual std::shared_ptr<IAnimateable> DelayCall(TCallback callback, int64_t delayMs, const CTndVariant& argument) = 0;
  // As DelayCall, every intervalMs: repeatCount times, or until removed when
  // the count is 0; a negative count runs once.
  virtual std::shared_ptr<IAnimateable> DelayCallRepeating(TCallback callback, int64_t intervalMs, int32_t repeatCount,
                                                           const CTndVariant& argument) = 0;
};

}  // namespace libvint
