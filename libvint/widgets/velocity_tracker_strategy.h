#pragma once

#include <bitset>
#include <cstdint>

#include "libvint/widgets/velocity_estimator.h"

namespace libvint {

// A way of estimating pointer velocities from timed positions, chosen by name
// through CVelocityTracker::CreateStrategy. A strategy has no lock: its
// tracker calls it under its own.
class CVelocityTrackerStrategy {
 public:
  // Pointer ids 0 to 31; bit n is pointer n.
  using TPointers = std::bitset<32>;

  struct SPosition {
    float x = 0.0f;
    float y = 0.0f;
  };

  virtual ~CVelocityTrackerStrategy() = default;

  // Forgets every pointer.
  virtual void Clear() = 0;
  virtual void ClearPointers(TPointers pointers) = 0;
  // Records the positions of the pointers of the set at a steady-clock time
  // in nanoseconds; `positions` holds one per pointer, in ascending order of
  // pointer id.
  virtual void AddMovement(int64_t timeNs, TPointers pointers, const SPosition* positions) = 0;
  // Fills the estimator for the pointer and returns true when the strategy
  // knows it, else clears it and returns false. An id of 32 or more throws
  // std::out_of_range.
  virtual bool GetEstimator(uint32_t id, SVelocityEstimator& estimator) const = 0;

 protected:
  static void CheckPointerId(uint32_t id);
};

}  // namespace libvint
