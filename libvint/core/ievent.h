#pragma once

#include "foundation/string.h"

namespace libvint {

class IEventDispatcher;

// A string-typed event as listeners see it: its type, the raiser's data and the
// dispatchers it travels through. Listeners may stop it; dispatchers set the
// targets and read the flags while they call their listeners.
class IEvent {
 public:
  virtual ~IEvent() = default;

  // Reported to whoever dispatched the event; the other listeners of the
  // current dispatcher are still called.
  virtual void StopPropagation() = 0;
  // Ends the walk over the current dispatcher's listeners after this call.
  virtual void StopImmediatePropagation() = 0;
  // True when either stop was requested; neither is ever cleared.
  virtual bool IsStopped() const = 0;
  virtual bool IsPropagationStopped() const = 0;
  virtual bool IsImmediatePropagationStopped() const = 0;
  // The dispatcher on which the event was first dispatched; null before.
  virtual IEventDispatcher* GetTarget() const = 0;
  // The dispatcher whose listeners are being called; null before.
  virtual IEventDispatcher* GetCurrentTarget() const = 0;
  virtual void SetTarget(IEventDispatcher* target) = 0;
  virtual void SetCurrentTarget(IEventDispatcher* currentTarget) = 0;
  virtual const TTndString<char>& GetType() const = 0;
  virtual bool Bubbles() const = 0;
  // Caller-owned data whose meaning the raiser fixes per type; may be null.
  virtual void* GetData() const = 0;
};

}  // namespace libvint
