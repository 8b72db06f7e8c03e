#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "libvint/widgets/velocity_tracker_strategy.h"

namespace libvint {

// Turns the successive positions of a dragged pointer into a velocity, the
// starting speed of a fling at release. Scrolling widgets own one by value:
// clear it and add the first position when a touch begins, add a position on
// each move, and at release compute the velocity and read the scrolling
// axis's component.
//   m_tracker.AddMovement(x, y); ... m_tracker.ComputeCurrentVelocity(8000.0f);
//   Fling(-m_tracker.GetYVelocity());
// Follows pointer 0 only and stamps each position with the steady clock. A
// pause of 80 ms or more starts a fresh estimate. Any thread.
class CVelocityTracker {
 public:
  // Uses the "lsq2" strategy.
  CVelocityTracker();
  CVelocityTracker(const CVelocityTracker&) = delete;
  CVelocityTracker& operator=(const CVelocityTracker&) = delete;

  // The strategy of a name: "lsq1", "lsq2", "lsq3", "wlsq2-delta",
  // "wlsq2-central", "wlsq2-recent", "int1" or "int2", compared exactly;
  // empty for any other name.
  static std::unique_ptr<CVelocityTrackerStrategy> CreateStrategy(const TTndString<char>& name);

  // Forgets the pointer; velocities read 0 until a movement is added.
  void Clear();
  // Records pointer 0 at (x, y) pixels now.
  void AddMovement(int32_t x, int32_t y);
  // Computes pointer 0's velocity in pixels per second, each axis clamped to
  // ±maxVelocity; nothing when pointer 0 is not being tracked.
  void ComputeCurrentVelocity(float maxVelocity);
  // The computed velocity; 0 while pointer 0 is not tracked.
  float GetXVelocity() const;
  float GetYVelocity() const;

 private:
  using TPointers = CVelocityTrackerStrategy::TPointers;

  int64_t m_lastMovementTimeNs = 0;
  TPointers m_currentPointers;
  int32_t m_activePointer = -1;
  std::unique_ptr<CVelocityTrackerStrategy> m_strategy;
  float m_xVelocity = 0.0f;
  float m_yVelocity = 0.0f;
  mutable std::recursive_mutex m_lock;
};

}  // namespace libvint
