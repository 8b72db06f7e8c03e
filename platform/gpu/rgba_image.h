#pragma once

#include <cstdint>
#include <vector>

namespace platform::gpu {

// Pixels read back from a surface or a texture: bytes R, G, B, A, rows top
// down, pitch width × 4. Empty (0 × 0) when there was nothing to read.
struct SRgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace platform::gpu
