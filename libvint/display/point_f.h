#pragma once

namespace libvint {

// A pair of floats such as fractions of a size; the operation that takes or
// returns it says what they measure.
struct SPointF {
  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace libvint
