#include "platform/sync.h"

#include <unistd.h>

namespace platform {

namespace {

uint32_t LowestBit(uint32_t bits) { return bits & (~bits + 1u); }

}  // namespace

void CSignalSet::Set(uint32_t bits) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bits |= bits;
  }
  m_changed.notify_all();
}

void CSignalSet::Reset(uint32_t bits) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bits &= ~bits;
}

bool CSignalSet::IsSet(uint32_t bits) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return (m_bits & bits) != 0;
}

uint32_t CSignalSet::WaitAny(uint32_t mask, std::optional<std::chrono::milliseconds> timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return WaitLocked(lock, mask, timeout);
}

uint32_t CSignalSet::WaitAnyAndClear(uint32_t mask, std::optional<std::chrono::milliseconds> timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const uint32_t fired = WaitLocked(lock, mask, timeout);
  m_bits &= ~fired;
  return fired;
}

uint32_t CSignalSet::WaitLocked(std::unique_lock<std::mutex>& lock, uint32_t mask,
                                std::optional<std::chrono::milliseconds> timeout) {
  if (mask == 0) return 0;
  const auto anySet = [this, mask] { return (m_bits & mask) != 0; };
  if (!timeout) {
    m_changed.wait(lock, anySet);
  } else if (!m_changed.wait_for(lock, *timeout, anySet)) {
    return 0;
  }
  return LowestBit(m_bits & mask);
}

uint64_t ThisThreadId() {
  thread_local const uint64_t id = static_cast<uint64_t>(gettid());
  return id;
}

}  // namespace platform
