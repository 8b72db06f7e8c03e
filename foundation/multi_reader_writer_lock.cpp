#include "foundation/multi_reader_writer_lock.h"

#include <algorithm>
#include <system_error>

namespace {

// The entry of `thread` among the reading threads, or end().
template <class TReads>
auto FindThread(TReads& reads, std::thread::id thread) {
  return std::find_if(reads.begin(), reads.end(), [thread](const auto& entry) { return entry.thread == thread; });
}

}  // namespace

CTndMultiReaderWriterLock::~CTndMultiReaderWriterLock() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_readerCount == 0 && m_writer == std::thread::id(); });
}

void CTndMultiReaderWriterLock::ReadLock() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [&] { return m_writer == std::thread::id() || m_writer == self || IsReading(self); });
  ++m_readerCount;
  auto entry = FindThread(m_readsByThread, self);
  if (entry != m_readsByThread.end()) {
    ++entry->count;
    return;
  }
  m_readsByThread.push_back({self, 1});
}

void CTndMultiReaderWriterLock::ReadUnlock() {
  std::lock_guard lock(m_mutex);
  auto entry = FindThread(m_readsByThread, std::this_thread::get_id());
  if (entry == m_readsByThread.end()) {
    return;
  }
  --m_readerCount;
  if (--entry->count > 0) {
    return;
  }
  *entry = m_readsByThread.back();
  m_readsByThread.pop_back();
  // Notified under the mutex so that a destructor woken by it cannot free the
  // condition variable before this call is done with it.
  m_changed.notify_all();
}

void CTndMultiReaderWriterLock::WriteLock() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(m_mutex);
  if (m_writer == self) {
    ++m_writeDepth;
    return;
  }
  if (m_writer != std::thread::id() && IsReading(self)) {
    throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                            "write lock requested by a reader while another thread writes");
  }
  m_changed.wait(lock, [this] { return m_writer == std::thread::id(); });
  m_writer = self;
  m_writeDepth = 1;
  m_changed.wait(lock, [&] { return m_readerCount == ReadsOf(self); });
}

void CTndMultiReaderWriterLock::WriteUnlock() {
  std::lock_guard lock(m_mutex);
  if (m_writer != std::this_thread::get_id()) {
    return;
  }
  if (--m_writeDepth > 0) {
    return;
  }
  m_writer = std::thread::id();
  m_changed.notify_all();
}

bool CTndMultiReaderWriterLock::IsReading(std::thread::id thread) const { return ReadsOf(thread) > 0; }

int64_t CTndMultiReaderWriterLock::ReadsOf(std::thread::id thread) const {
  auto entry = FindThread(m_readsByThread, thread);
  return entry == m_readsByThread.end() ? 0 : entry->count;
}
