#include "libvint/animation/delayed_call.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace libvint {

namespace {

int64_t AtLeastOneMs(int64_t ms) { return ms < 1 ? 1 : ms; }

bool IsLastPeriod(int32_t repeatCount) { return repeatCount != 0 && repeatCount <= 1; }

int64_t SaturatingAdd(int64_t nonNegativeA, int64_t nonNegativeB) {
  const int64_t room = std::numeric_limits<int64_t>::max() - nonNegativeA;
  return nonNegativeB > room ? std::numeric_limits<int64_t>::max() : nonNegativeA + nonNegativeB;
}

}  // namespace

CDelayedCall::CDelayedCall(TCallback callback, int64_t delayMs, const CTndVariant& argument)
    : m_totalTime(AtLeastOneMs(delayMs)), m_callback(std::move(callback)), m_argument(argument) {}

void CDelayedCall::Reset(TCallback callback, int64_t delayMs, const CTndVariant& argument) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_totalTime = AtLeastOneMs(delayMs);
  m_currentTime = 0;
  m_callback = std::move(callback);
  m_argument = argument;
  m_repeatCount = 1;
}

void CDelayedCall::AdvanceToEnd() {
  int64_t leftMs = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    leftMs = m_totalTime - m_currentTime;
  }
  if (leftMs > 0) AdvanceTime(leftMs);
}

bool CDelayedCall::IsComplete() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A negative count runs once, so it completes as a count of 1 does.
  return IsLastPeriod(m_repeatCount) && m_currentTime >= m_totalTime;
}

int64_t CDelayedCall::GetTotalTime() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_totalTime;
}

int64_t CDelayedCall::GetCurrentTime() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_currentTime;
}

int32_t CDelayedCall::GetRepeatCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_repeatCount;
}

void CDelayedCall::SetRepeatCount(int32_t repeatCount) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_repeatCount = repeatCount;
}

CDelayedCall::TCallback CDelayedCall::GetCallback() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_callback;
}

void CDelayedCall::AdvanceTime(int64_t elapsedMs) {
  // A loop, not a chain of calls: a long stall can end very many periods.
  int64_t remainingMs = std::max<int64_t>(elapsedMs, 0);
  while (EndPeriod(remainingMs)) {
  }
}

bool CDelayedCall::EndPeriod(int64_t& remainingMs) {
  TCallback callback;
  CTndVariant argument;
  int64_t reachedMs = 0;
  int64_t periodMs = 0;
  bool lastRun = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t previousMs = m_currentTime;
    reachedMs = SaturatingAdd(previousMs, remainingMs);
    periodMs = m_totalTime;
    m_currentTime = std::min(reachedMs, m_totalTime);
    if (previousMs >= m_totalTime || m_currentTime < m_totalTime) return false;
    lastRun = IsLastPeriod(m_repeatCount);
    callback = m_callback;
    argument = m_argument;
  }
  if (lastRun) {
    DispatchEventWith("remove_from_juggler", false, nullptr);
    if (callback) callback(argument);
    return false;
  }
  if (callback) callback(argument);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_repeatCount > 1) --m_repeatCount;
    m_currentTime = 0;
  }
  remainingMs = reachedMs - periodMs;
  return true;
}

}  // namespace libvint
