#pragma once

#include <cstdint>
#include <memory>

#include "libvint/render/fragment_filter.h"
#include "platform/gpu/vector.h"

namespace libvint {

// A glow that fades with the distance to the object's shape along rows and
// columns, in one pass of "Vintaro_QuadGlowFilterShader": full within the
// spread distance, smoothly to nothing at the distance (object units); a
// distance of 0 leaves the object as it is.
//   auto glow = CQuadGlowFilter::Create(0x00FF00, 1.0f, 8.0f, 2.0f, 0.5f);
class CQuadGlowFilter : public CFragmentFilter {
 public:
  static std::shared_ptr<CQuadGlowFilter> Create(uint32_t rgb, float alpha, float distance, float spreadDistance,
                                                 float threshold, float resolution = 1.0f);

  void SetGlow(uint32_t rgb, float alpha, float distance, float spreadDistance, float threshold);

 protected:
  explicit CQuadGlowFilter(float resolution);

  // The glow comes out in straight colour; the object's own texels, taken
  // over as they are, keep their premultiplied colour.
  bool IsResultPremultiplied() const override { return false; }
  float GetMargin() const override;
  ITexture* Process(CRenderSupport& support, ITexture* picture) override;

 private:
  platform::gpu::SFloat4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_distance = 0.0f;
  float m_spreadDistance = 0.0f;
  float m_threshold = 0.5f;
};

}  // namespace libvint
