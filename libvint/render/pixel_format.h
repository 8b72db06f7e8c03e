#pragma once

#include <cstdint>

namespace libvint {

// Bits per pixel of the engine's pixel-format codes: 0 and 1 → 8; 2, 3 and
// 7 → 16; 4 → 24; 5, 6, 8 and 10 → 32; 9 and 11 → 64; 12 → 128; any other
// code → 0. Pure; any thread.
uint32_t TndGetBitsPerPixel(uint32_t pixelFormat);

}  // namespace libvint
