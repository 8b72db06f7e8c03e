#pragma once

#include <cstdint>

namespace libvint {

// A velocity tracker strategy's answer for one pointer: the motion of each
// axis as a polynomial in the seconds after `timeNs`, so that coefficient 0
// is the position, 1 the velocity (pixels per second) and 2 half the
// acceleration. A cleared estimator is all zeros.
struct SVelocityEstimator {
  static constexpr int kMaxCoefficients = 5;

  void Clear() { *this = SVelocityEstimator{}; }

  int64_t timeNs = 0;
  float xCoefficients[kMaxCoefficients] = {};
  float yCoefficients[kMaxCoefficients] = {};
  // The highest coefficient in use (0: position only).
  uint32_t degree = 0;
  // 0 to 1; 1 for a perfect fit.
  float confidence = 0.0f;
};

}  // namespace libvint
