#include "libvint/core/event_dispatcher.h"

#include <set>
#include <utility>

#include "libvint/core/event.h"

namespace libvint {

namespace {

bool HasType(const std::shared_ptr<CEventListener>& listener) { return listener && !listener->GetType().empty(); }

// Gives an event back the targets it had before a dispatch set them, so that a
// listener re-dispatching the event elsewhere does not change what later
// listeners of the outer dispatch see. Also restores on an exception.
class CTargetRestorer {
 public:
  explicit CTargetRestorer(IEvent* event)
      : m_event(event), m_target(event->GetTarget()), m_currentTarget(event->GetCurrentTarget()) {}
  ~CTargetRestorer() {
    if (m_target) m_event->SetTarget(m_target);
    if (m_currentTarget) m_event->SetCurrentTarget(m_currentTarget);
  }
  CTargetRestorer(const CTargetRestorer&) = delete;
  CTargetRestorer& operator=(const CTargetRestorer&) = delete;

 private:
  IEvent* m_event;
  IEventDispatcher* m_target;
  IEventDispatcher* m_currentTarget;
};

}  // namespace

void CEventDispatcher::AddEventListener(const std::shared_ptr<CEventListener>& listener) {
  if (!HasType(listener) || !listener->GetCallback()) return;
  // try_lock succeeds on the dispatching thread itself (the lock is recursive);
  // a spurious failure only defers the add.
  std::unique_lock<std::recursive_mutex> lock(m_dispatchMutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    Defer(listener, true);
    return;
  }
  ApplyPendingChanges();
  AddNow(listener);
}

void CEventDispatcher::RemoveEventListener(const std::shared_ptr<CEventListener>& listener) {
  if (!HasType(listener)) return;
  std::unique_lock<std::recursive_mutex> lock(m_dispatchMutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    Defer(listener, false);
    return;
  }
  ApplyPendingChanges();
  RemoveNow(listener);
}

void CEventDispatcher::RemoveEventListeners(const TTndString<char>& type) {
  std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
  ApplyPendingChanges();
  if (type.empty()) {
    m_listeners.clear();
    return;
  }
  if (TListenerList* list = FindList(type)) list->clear();
}

void CEventDispatcher::DispatchEvent(IEvent* event) {
  if (!event) return;
  std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
  ApplyPendingChanges();
  if (!event->Bubbles()) {
    const TListenerList* list = FindList(event->GetType());
    if (!list || list->empty()) return;
  }
  CTargetRestorer restorer(event);
  event->SetTarget(this);
  if (event->Bubbles() && IsDisplayObject()) {
    BubbleEvent(event);
  } else {
    InvokeListeners(event);
  }
}

void CEventDispatcher::DispatchEventWith(const TTndString<char>& type, bool bubbles, void* data) {
  CEvent event(type, bubbles, data);
  DispatchEvent(&event);
}

bool CEventDispatcher::HasEventListener(const TTndString<char>& type) {
  std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
  ApplyPendingChanges();
  const TListenerList* list = FindList(type);
  return list && !list->empty();
}

bool CEventDispatcher::InvokeListeners(IEvent* event) {
  std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
  // A copy: a listener may clear the map, and with it the list being walked.
  const TTndString<char> type = event->GetType();
  const TListenerList* initial = FindList(type);
  if (!initial || initial->empty()) return false;
  event->SetCurrentTarget(this);
  // Identity of every listener called so far; a weak key keeps its address from being reused.
  std::set<std::weak_ptr<CEventListener>, std::owner_less<>> called;
  size_t index = 0;
  for (TListenerList* list = FindList(type); list && index < list->size(); list = FindList(type)) {
    std::shared_ptr<CEventListener> listener = (*list)[index].lock();
    if (!listener) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    if (!called.insert(listener).second) {
      ++index;
      continue;
    }
    // The strong reference keeps the listener alive through its own call.
    listener->GetCallback()(event);
    if (event->IsImmediatePropagationStopped()) return true;
    index = NextIndex(type, index, listener);
  }
  return event->IsPropagationStopped();
}

bool CEventDispatcher::BubbleEvent(IEvent*) { return true; }

void CEventDispatcher::ApplyPendingChanges() {
  std::vector<SPendingChange> changes;
  {
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    changes.swap(m_pending);
  }
  for (const SPendingChange& change : changes) {
    const std::shared_ptr<CEventListener> listener = change.listener.lock();
    if (!listener) continue;
    if (change.add) {
      AddNow(listener);
    } else {
      RemoveNow(listener);
    }
  }
}

void CEventDispatcher::AddNow(const std::shared_ptr<CEventListener>& listener) {
  TListenerList& list = m_listeners[listener->GetType()];
  for (const std::weak_ptr<CEventListener>& entry : list) {
    if (entry.lock() == listener) return;
  }
  list.push_back(listener);
}

void CEventDispatcher::RemoveNow(const std::shared_ptr<CEventListener>& listener) {
  TListenerList* list = FindList(listener->GetType());
  if (!list) return;
  for (auto entry = list->begin(); entry != list->end(); ++entry) {
    if (entry->lock() == listener) {
      list->erase(entry);
      return;
    }
  }
}

CEventDispatcher::TListenerList* CEventDispatcher::FindList(const TTndString<char>& type) {
  const auto found = m_listeners.find(type);
  return found == m_listeners.end() ? nullptr : &found->second;
}

size_t CEventDispatcher::NextIndex(const TTndString<char>& type, size_t index,
                                   const std::shared_ptr<CEventListener>& called) {
  const TListenerList* list = FindList(type);
  if (list && index < list->size() && (*list)[index].lock() == called) return index + 1;
  // The call moved entries (a removal before or at this one, or a removal and
  // a new add of the same listener): walk again from the start; the listeners
  // already called are passed over.
  return 0;
}

void CEventDispatcher::Defer(const std::shared_ptr<CEventListener>& listener, bool add) {
  std::lock_guard<std::mutex> lock(m_pendingMutex);
  m_pending.push_back({listener, add});
}

}  // namespace libvint
