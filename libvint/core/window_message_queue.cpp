#include "libvint/core/window_message_queue.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace libvint {

namespace {

// Hold a read lock or the write lock of the callback list for one scope.
using CReadGuard = std::shared_lock<CTndMultiReaderWriterLock>;
using CWriteGuard = std::unique_lock<CTndMultiReaderWriterLock>;

bool IsOwnThread(const std::thread& thread) { return thread.get_id() == std::this_thread::get_id(); }

}  // namespace

CWindowMessageQueue::~CWindowMessageQueue() {
  StopMessageThread();
  JoinMessageThread();
}

int32_t CWindowMessageQueue::PostMessage(const std::shared_ptr<IDisplayObject>& sender, uint32_t id,
                                         const CTndVariant& data) {
  {
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back({sender, id, data});
  }
  // Harmless without a thread: a start clears the signal and its thread sets it again.
  m_signals.Set(kPostedSignal);
  return 0;
}

void CWindowMessageQueue::AddMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) {
  if (!callback) return;
  // The test and the append under one write lock, so two threads cannot both add.
  CWriteGuard lock(m_callbacksLock);
  std::erase_if(m_callbacks, [](const TEntryPtr& entry) {
    if (!entry->callback.expired()) return false;
    entry->removed = true;
    return true;
  });
  if (FindLive(callback) != m_callbacks.end()) return;
  auto entry = std::make_shared<SCallbackEntry>();
  entry->callback = callback;
  m_callbacks.push_back(std::move(entry));
}

void CWindowMessageQueue::RemoveMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) {
  if (!callback) return;
  // Kept past the erase, so that its address names no other entry while we wait.
  TEntryPtr entry;
  {
    CWriteGuard lock(m_callbacksLock);
    const auto found = FindLive(callback);
    if (found == m_callbacks.end()) return;
    entry = *found;
    entry->removed = true;
    m_callbacks.erase(found);
  }
  WaitForDeliveryTo(entry.get());
}

void CWindowMessageQueue::SuspendMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback,
                                                 bool suspend) {
  if (!callback) return;
  TEntryPtr entry;
  {
    CWriteGuard lock(m_callbacksLock);
    const auto found = FindLive(callback);
    if (found == m_callbacks.end()) return;
    entry = *found;
    entry->enabled = !suspend;
  }
  if (suspend) WaitForDeliveryTo(entry.get());
}

void CWindowMessageQueue::WaitForDeliveryTo(const SCallbackEntry* entry) {
  std::unique_lock<std::mutex> lock(m_deliveryMutex);
  // The message thread removing or suspending a callback from inside a call would wait for itself.
  if (m_deliveringThread == std::this_thread::get_id()) return;
  m_deliveryEnded.wait(lock, [this, entry] { return m_delivering != entry; });
}

void CWindowMessageQueue::StartMessageThread() {
  if (IsOwnThread(m_thread)) return;
  StopMessageThread();
  JoinMessageThread();
  m_signals.Reset(kStopSignal | kPostedSignal);
  m_thread = std::thread(&CWindowMessageQueue::MessageThreadProc, this);
}

void CWindowMessageQueue::StopMessageThread() { m_signals.Set(kStopSignal); }

void CWindowMessageQueue::JoinMessageThread() {
  if (!m_thread.joinable() || IsOwnThread(m_thread)) return;
  m_thread.join();
}

void CWindowMessageQueue::MessageThreadProc() {
  // Delivers what was posted while no thread ran.
  m_signals.Set(kPostedSignal);
  while (m_signals.WaitAny(kStopSignal | kPostedSignal) == kPostedSignal) {
    // Cleared before the delivery; ProcessPostedMessage sets it again while
    // messages wait, so no post is lost between here and the next wait.
    m_signals.Reset(kPostedSignal);
    ProcessPostedMessage();
  }
}

void CWindowMessageQueue::ProcessPostedMessage() {
  const std::optional<SPostedMessage> message = TakeFront();
  if (!message) return;
  for (const TEntryPtr& entry : SnapshotCallbacks()) Deliver(*entry, *message);
  if (HasPosted()) m_signals.Set(kPostedSignal);
}

void CWindowMessageQueue::Deliver(const SCallbackEntry& entry, const SPostedMessage& message) {
  // Both strong references keep their objects alive through the call.
  std::shared_ptr<IWindowMessageCallback> receiver;
  {
    std::lock_guard<std::mutex> lock(m_deliveryMutex);
    receiver = ReceiverOf(entry);
    if (!receiver) return;
    m_delivering = &entry;
    m_deliveringThread = std::this_thread::get_id();
  }
  {
    const std::shared_ptr<IDisplayObject> sender = message.sender.lock();
    receiver->OnMessage(sender.get(), message.id, message.data);
  }
  // Released before the call counts as over: a suspender that drops its own
  // reference next must not leave the last one to this thread.
  receiver.reset();
  {
    std::lock_guard<std::mutex> lock(m_deliveryMutex);
    m_delivering = nullptr;
    m_deliveringThread = std::thread::id();
  }
  m_deliveryEnded.notify_all();
}

std::optional<CWindowMessageQueue::SPostedMessage> CWindowMessageQueue::TakeFront() {
  std::lock_guard<std::mutex> lock(m_postedMutex);
  if (m_posted.empty()) return std::nullopt;
  std::optional<SPostedMessage> front(std::move(m_posted.front()));
  m_posted.pop_front();
  return front;
}

bool CWindowMessageQueue::HasPosted() {
  std::lock_guard<std::mutex> lock(m_postedMutex);
  return !m_posted.empty();
}

std::vector<CWindowMessageQueue::TEntryPtr> CWindowMessageQueue::SnapshotCallbacks() {
  CReadGuard lock(m_callbacksLock);
  return m_callbacks;
}

std::shared_ptr<IWindowMessageCallback> CWindowMessageQueue::ReceiverOf(const SCallbackEntry& entry) {
  CReadGuard lock(m_callbacksLock);
  if (entry.removed || !entry.enabled) return nullptr;
  return entry.callback.lock();
}

std::vector<CWindowMessageQueue::TEntryPtr>::iterator CWindowMessageQueue::FindLive(
    const std::shared_ptr<IWindowMessageCallback>& callback) {
  return std::find_if(m_callbacks.begin(), m_callbacks.end(),
                      [&callback](const TEntryPtr& entry) { return entry->callback.lock() == callback; });
}

}  // namespace libvint
