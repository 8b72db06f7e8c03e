#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent_dispatcher.h"

namespace libvint {

// The base of every object that raises events. It keeps weak references to
// listeners per type, in registration order, and calls them on the dispatching
// thread. One recursive lock serialises dispatches and changes: a listener may
// add, remove and dispatch from inside its call, and those changes take effect
// at once. Adds and removes from other threads never wait for a running
// dispatch; they are queued in order and applied when this object's lock is
// next taken (at the latest by the next dispatch).
//   class CLocalizer : public CEventDispatcher { ... DispatchEventWith("language_loaded", false, nullptr); };
// Never dispatch on A from a listener of B while another thread may dispatch
// on B from a listener of A: each would wait for the other's lock.
class CEventDispatcher : public IEventDispatcher {
 public:
  CEventDispatcher() = default;
  CEventDispatcher(const CEventDispatcher&) = delete;
  CEventDispatcher& operator=(const CEventDispatcher&) = delete;

  void AddEventListener(const std::shared_ptr<CEventListener>& listener) override;
  void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) override;
  void RemoveEventListeners(const TTndString<char>& type) override;
  // Sets the event's target to this dispatcher for the dispatch; an event
  // re-dispatched from a listener gets its earlier targets back afterwards.
  void DispatchEvent(IEvent* event) override;
  void DispatchEventWith(const TTndString<char>& type, bool bubbles, void* data) override;
  // Waits for a dispatch running on another thread.
  bool HasEventListener(const TTndString<char>& type) override;
  bool IsDisplayObject() const override { return false; }

 protected:
  // Calls the listeners of the event's type in order, each at most once, and
  // prunes released ones on the way. Listeners added meanwhile are called in
  // the same walk; removing a listener never makes the walk skip another.
  // Returns false when the type has no registrations, true when a listener
  // stopped the event immediately, otherwise whether propagation was stopped.
  virtual bool InvokeListeners(IEvent* event);
  // The hook through which a display object would pass a bubbling event along
  // its ancestors; calls no listener and returns true.
  virtual bool BubbleEvent(IEvent* event);

 private:
  struct SPendingChange {
    std::weak_ptr<CEventListener> listener;
    bool add;
  };
  using TListenerList = std::vector<std::weak_ptr<CEventListener>>;

  // The rest run with m_dispatchMutex held.
  void ApplyPendingChanges();
  void AddNow(const std::shared_ptr<CEventListener>& listener);
  void RemoveNow(const std::shared_ptr<CEventListener>& listener);
  TListenerList* FindList(const TTndString<char>& type);
  size_t NextIndex(const TTndString<char>& type, size_t index, const std::shared_ptr<CEventListener>& called);
  void Defer(const std::shared_ptr<CEventListener>& listener, bool add);

  // Byte-wise ordered; a type's entry stays (possibly empty) until the whole map is cleared.
  std::map<TTndString<char>, TListenerList> m_listeners;
  // Held by every read and change of m_listeners, and during every dispatch.
  std::recursive_mutex m_dispatchMutex;
  // Guards only m_pending; nothing is called while it is held.
  std::mutex m_pendingMutex;
  // Adds and removes from other threads, in the order they were asked for.
  std::vector<SPendingChange> m_pending;
};

}  // namespace libvint
