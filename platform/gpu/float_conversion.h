#pragma once

#include <bit>
#include <cstdint>

#include "platform/numeric_cast.h"

namespace platform::gpu {

// Float to integer as the GPU converts: truncation toward zero, NaN as 0 and
// values beyond the range clamped to its ends. Every float is exact as a double.
inline int32_t TruncToInt32(float value) { return ClampToInteger<int32_t>(value); }

// A colour component stored in 8 bits: clamped to [0, 1] (NaN as 0), scaled to
// 255 and rounded to the nearest step. Decided on the float's bits, without
// branches, so that loops over colours vectorise (float comparisons would
// keep them scalar).
inline uint8_t ToUnorm8(float value) {
  const auto bits = std::bit_cast<int32_t>(value);
  constexpr int32_t kOneBits = 0x3f800000;
  constexpr int32_t kInfinityBits = 0x7f800000;
  // Sign clear and below 1; at or above 1 up to +infinity; the rest (-0,
  // negatives, NaN) is 0.
  const int32_t between = 0 - static_cast<int32_t>((bits > 0) & (bits < kOneBits));
  const int32_t above = 0 - static_cast<int32_t>((bits >= kOneBits) & (bits <= kInfinityBits));
  const float inside = std::bit_cast<float>(bits & between);
  const auto scaled = static_cast<int32_t>(inside * 255.0f + 0.5f);
  return static_cast<uint8_t>((scaled & between) | (255 & above));
}

}  // namespace platform::gpu
