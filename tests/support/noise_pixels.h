#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Texel bytes for drawing tests and benchmarks.
namespace pixeltest {

// Bytes that differ from texel to texel and channel to channel (xorshift),
// so that a read of the wrong texel, channel or weight shows. With
// alphaExtremes every eighth byte is 0 or 255, the alpha values that have
// paths of their own.
inline std::vector<uint8_t> NoisePixels(size_t bytes, uint32_t seed, bool alphaExtremes = false) {
  std::vector<uint8_t> out(bytes);
  for (size_t i = 0; i < bytes; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    out[i] = static_cast<uint8_t>(alphaExtremes && i % 8 == 3 ? ((seed >> 9) & 1) * 255 : seed >> 24);
  }
  return out;
}

}  // namespace pixeltest
