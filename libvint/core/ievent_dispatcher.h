#pragma once

#include <memory>

#include "foundation/string.h"
#include "libvint/core/ievent.h"

namespace libvint {

class CEventListener;

// An object that raises string-typed events to the listeners registered on it.
// Listeners are called synchronously on the raising thread and are held
// weakly. Most observable engine objects are dispatchers.
class IEventDispatcher {
 public:
  virtual ~IEventDispatcher() = default;

  // Registers the listener for its own type, once; ignored for a null listener,
  // an empty type or an empty callback.
  virtual void AddEventListener(const std::shared_ptr<CEventListener>& listener) = 0;
  // Unregisters the listener from its type; ignored for a null listener or an empty type.
  virtual void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) = 0;
  // Removes every listener of the type; an empty type removes all of them.
  virtual void RemoveEventListeners(const TTndString<char>& type) = 0;
  // Dispatches an event the caller owns.
  virtual void DispatchEvent(IEvent* event) = 0;
  // Dispatches a temporary CEvent made of these values; listeners must not keep it.
  virtual void DispatchEventWith(const TTndString<char>& type, bool bubbles, void* data) = 0;
  // True when the type has registrations, counting listeners released but not yet pruned.
  virtual bool HasEventListener(const TTndString<char>& type) = 0;
  // True for display objects, which hand bubbling events to their bubbling
  // hook instead of their listeners.
  virtual bool IsDisplayObject() const = 0;
};

}  // namespace libvint
