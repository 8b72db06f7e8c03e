#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

#include "foundation/multi_reader_writer_lock.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/idisplay_object.h"

namespace libvint::window_stub_internal {

// Hold a read lock or the write lock of a window lock for one scope.
using CReadGuard = std::shared_lock<CTndMultiReaderWriterLock>;
using CWriteGuard = std::unique_lock<CTndMultiReaderWriterLock>;

// Holds a display object's lock (its stage's lock) for one scope.
class CObjectLock {
 public:
  explicit CObjectLock(IDisplayObject& object) : m_object(object) { m_object.Lock(); }
  ~CObjectLock() { m_object.Unlock(); }
  CObjectLock(const CObjectLock&) = delete;
  CObjectLock& operator=(const CObjectLock&) = delete;

 private:
  IDisplayObject& m_object;
};

// The render thread's frame period in microseconds, computed in single
// precision and truncated: 16666 at 60 frames per second, 40000 at 25.
inline int64_t FramePeriodUs(int32_t framesPerSecond) {
  const float periodMs = 1000.0f / static_cast<float>(framesPerSecond);
  return TndClampToInteger<int64_t>(periodMs * 1000.0f);
}

// Whole milliseconds left of the period after a frame that took spentUs,
// truncated toward zero; 0 once the frame took the whole period or more.
// Never more than the period: a clock that was set back (a test's clock
// taking over from the system's) must not hold the next frame for hours.
inline int64_t FrameWaitMs(int64_t periodUs, int64_t spentUs) {
  const int64_t remainingMs = (periodUs - std::max<int64_t>(spentUs, 0)) / 1000;
  return remainingMs > 0 ? remainingMs : 0;
}

}  // namespace libvint::window_stub_internal
