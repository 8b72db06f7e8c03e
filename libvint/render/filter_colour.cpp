#include "libvint/render/filter_colour.h"

#include <algorithm>

namespace libvint {

platform::gpu::SFloat4 TndFilterColour(uint32_t rgb, float alpha) {
  const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  const float clamped = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
  return {channel(16), channel(8), channel(0), clamped};
}

}  // namespace libvint
