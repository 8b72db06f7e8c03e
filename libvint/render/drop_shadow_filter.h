#pragma once

#include <cstdint>
#include <memory>

#include "libvint/render/glow_filter.h"

namespace libvint {

// A soft shadow of the object's shape beneath it: a glow in the shadow's
// colour, shifted by the distance (object units) in the direction of the
// angle (radians, 0 to the right, growing clockwise as y runs down).
//   auto shadow = CDropShadowFilter::Create(4.0f, 0.785f, 0x000000, 0.5f, 1.0f);
class CDropShadowFilter : public CGlowFilter {
 public:
  static std::shared_ptr<CDropShadowFilter> Create(float distance, float angle, uint32_t rgb, float alpha, float blur,
                                                   float resolution = 1.0f);

  void SetDistance(float distance, float angle);

 protected:
  CDropShadowFilter(uint32_t rgb, float alpha, float blur, float resolution);
};

}  // namespace libvint
