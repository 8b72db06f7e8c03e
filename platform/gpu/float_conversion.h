#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::gpu {

// Float to integer as the GPU converts: truncation toward zero, NaN as 0 and
// values beyond the range clamped to its ends, so no unchecked value is undefined.
inline int32_t TruncToInt32(float value) {
  if (std::isnan(value)) return 0;
  const float truncated = std::trunc(value);
  // -2^31 and 2^31 are exact floats; every float below 2^31 fits.
  if (truncated < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  if (truncated >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(truncated);
}

// A colour component stored in 8 bits: clamped to [0, 1] (NaN as 0), scaled to
// 255 and rounded to the nearest step.
inline uint8_t ToUnorm8(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

}  // namespace platform::gpu
