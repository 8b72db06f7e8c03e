#include "libvint/render/drop_shadow_filter.h"

#include <cmath>

namespace libvint {

std::shared_ptr<CDropShadowFilter> CDropShadowFilter::Create(float distance, float angle, uint32_t rgb, float alpha,
                                                             float blur, float resolution) {
  auto filter = std::shared_ptr<CDropShadowFilter>(new CDropShadowFilter(rgb, alpha, blur, resolution));
  filter->SetDistance(distance, angle);
  return filter;
}

CDropShadowFilter::CDropShadowFilter(uint32_t rgb, float alpha, float blur, float resolution)
    : CGlowFilter(rgb, alpha, blur, resolution) {}

void CDropShadowFilter::SetDistance(float distance, float angle) {
  SetOffset(distance * std::cos(angle), distance * std::sin(angle));
}

}  // namespace libvint
