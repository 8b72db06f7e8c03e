#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "foundation/multi_reader_writer_lock.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "platform/sync.h"

namespace libvint {

// The posted-message half of a window: a first-in first-out queue that any
// thread posts numbered messages to, the window's message callbacks, and the
// message thread that delivers each message to every enabled callback in
// registration order before it takes the next. The window core owns one and
// forwards its message operations to it.
//   queue.AddMessageCallback(module); queue.StartMessageThread();
//   queue.PostMessage(nullptr, 4101, CTndVariant(id));   // from any thread
// Delivery works on a snapshot of the callbacks taken when the message is
// taken: a callback added meanwhile first receives the next message, and one
// removed or suspended meanwhile is skipped when its turn comes. No lock is
// held while a callback runs, so it may post and change the callbacks.
// Removing and suspending wait for a call to that callback already under way,
// so that the caller may then destroy what the callback uses.
class CWindowMessageQueue {
 public:
  CWindowMessageQueue() = default;
  // Stops and joins the message thread; must not run on that thread. Messages
  // still queued are dropped.
  ~CWindowMessageQueue();
  CWindowMessageQueue(const CWindowMessageQueue&) = delete;
  CWindowMessageQueue& operator=(const CWindowMessageQueue&) = delete;

  // Appends a copy of the message and wakes the message thread; a message
  // posted while no thread runs waits for the next start. The sender is held
  // weakly and may be empty. Any thread; always 0.
  int32_t PostMessage(const std::shared_ptr<IDisplayObject>& sender, uint32_t id, const CTndVariant& data);

  // Registers the callback, enabled, unless it is registered already. Any thread.
  void AddMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback);
  // Unregisters the callback; nothing when it is not registered. Any thread;
  // like suspending, from another thread than the message thread it returns
  // only once a call to the callback under way has returned.
  void RemoveMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback);
  // A suspended callback stays registered and receives nothing until it is
  // enabled again (suspend false). Nothing when it is not registered. Any
  // thread; suspending from another thread than the message thread returns
  // only once a call to the callback under way has returned, so the caller
  // must not hold anything that callback waits for.
  void SuspendMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback, bool suspend);

  // Starts the message thread, which first delivers what was queued. A thread
  // that still runs is stopped and joined first, after its current delivery.
  // Main thread (or any one thread that owns the window's lifecycle); never
  // the message thread itself, on which it does nothing.
  void StartMessageThread();
  // Tells the message thread to end after its current delivery; does not wait.
  // Queued messages stay queued. Any thread.
  void StopMessageThread();
  // Waits for a stopped message thread to end; nothing when none was started
  // or when called on the message thread itself.
  void JoinMessageThread();

 private:
  struct SPostedMessage {
    std::weak_ptr<IDisplayObject> sender;
    uint32_t id;
    CTndVariant data;
  };
  // Shared with delivery snapshots, which read the flags under the read lock.
  struct SCallbackEntry {
    std::weak_ptr<IWindowMessageCallback> callback;
    bool enabled = true;
    bool removed = false;
  };
  using TEntryPtr = std::shared_ptr<SCallbackEntry>;

  // Stop has the lower bit, so it wins when both are set.
  static constexpr uint32_t kStopSignal = 1u << 0;
  static constexpr uint32_t kPostedSignal = 1u << 1;

  void MessageThreadProc();
  // Delivers the message at the front, if any, and signals again while more wait.
  void ProcessPostedMessage();
  std::optional<SPostedMessage> TakeFront();
  bool HasPosted();
  std::vector<TEntryPtr> SnapshotCallbacks();
  // The callback to call for the entry now, or null when it was removed,
  // suspended or destroyed since the snapshot.
  std::shared_ptr<IWindowMessageCallback> ReceiverOf(const SCallbackEntry& entry);
  // Delivers to the entry's receiver, marked as under way for the call.
  void Deliver(const SCallbackEntry& entry, const SPostedMessage& message);
  // Waits while a call to the entry runs on another thread.
  void WaitForDeliveryTo(const SCallbackEntry* entry);
  // With the write lock held: the first entry whose live callback is this one.
  std::vector<TEntryPtr>::iterator FindLive(const std::shared_ptr<IWindowMessageCallback>& callback);

  // Held only to append or take one message, never during delivery.
  std::mutex m_postedMutex;
  std::deque<SPostedMessage> m_posted;
  // Guards m_callbacks and the flags of every entry, also those in snapshots.
  CTndMultiReaderWriterLock m_callbacksLock;
  std::vector<TEntryPtr> m_callbacks;
  // The entry whose callback runs now and the thread it runs on. Its flags
  // are read under this mutex too, so a suspend either comes before the call
  // or sees it under way.
  std::mutex m_deliveryMutex;
  std::condition_variable m_deliveryEnded;
  const SCallbackEntry* m_delivering = nullptr;
  std::thread::id m_deliveringThread;
  platform::CSignalSet m_signals;
  std::thread m_thread;
};

}  // namespace libvint
