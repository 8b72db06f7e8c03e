#pragma once

#include <cstdint>

#include "platform/numeric_cast.h"

namespace platform::gpu {

// Float to integer as the GPU converts: truncation toward zero, NaN as 0 and
// values beyond the range clamped to its ends. Every float is exact as a double.
inline int32_t TruncToInt32(float value) { return ClampToInteger<int32_t>(value); }

// A colour component stored in 8 bits: clamped to [0, 1] (NaN as 0), scaled to
// 255 and rounded to the nearest step.
inline uint8_t ToUnorm8(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

}  // namespace platform::gpu
