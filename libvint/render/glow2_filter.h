#pragma once

#include <cstdint>
#include <memory>

#include "libvint/render/fragment_filter.h"
#include "platform/gpu/vector.h"

namespace libvint {

// A box glow in one colour around the object's shape, in one pass of
// "Vintaro_Glow2FilterShader": a pixel whose alpha is below the threshold
// takes the colour with the mean alpha of the 9 x 9 texels around it, size
// object units apart, times the intensity; the others keep the object.
//   auto glow = CGlow2Filter::Create(0xFFFFFF, 1.0f, 1.5f, 0.5f);
class CGlow2Filter : public CFragmentFilter {
 public:
  static std::shared_ptr<CGlow2Filter> Create(uint32_t rgb, float size, float intensity, float threshold,
                                              float resolution = 1.0f);

  void SetGlow(uint32_t rgb, float size, float intensity, float threshold);

 protected:
  explicit CGlow2Filter(float resolution);

  // The glow comes out in straight colour; the object's own texels, taken
  // over as they are, keep their premultiplied colour.
  bool IsResultPremultiplied() const override { return false; }
  float GetMargin() const override;
  ITexture* Process(CRenderSupport& support, ITexture* picture) override;

 private:
  platform::gpu::SFloat4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_size = 1.0f;
  float m_intensity = 1.0f;
  float m_threshold = 0.5f;
};

}  // namespace libvint
