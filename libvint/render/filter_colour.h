#pragma once

#include <cstdint>

#include "platform/gpu/vector.h"

namespace libvint {

// 0xRRGGBB and an alpha (clamped to 0-1, NaN as 0) as the four floats the
// filter programs and vertices take.
platform::gpu::SFloat4 TndFilterColour(uint32_t rgb, float alpha);

}  // namespace libvint
