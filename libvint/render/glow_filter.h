#pragma once

#include <cstdint>
#include <memory>

#include "libvint/render/fragment_filter.h"
#include "platform/gpu/vector.h"

namespace libvint {

// A soft glow of one colour around the object's shape: the shape's alpha,
// filled with the colour, blurred by the blur amount (object units, as for
// CBlurFilter) and drawn beneath the object, shifted by the offset.
//   auto glow = CGlowFilter::Create(0xFFFF00, 1.0f, 2.0f); object->SetFilter(glow);
class CGlowFilter : public CFragmentFilter {
 public:
  // `rgb` as 0xRRGGBB; alpha 0-1.
  static std::shared_ptr<CGlowFilter> Create(uint32_t rgb, float alpha, float blur, float resolution = 1.0f);

  void SetColour(uint32_t rgb, float alpha);
  void SetBlur(float blur);

 protected:
  CGlowFilter(uint32_t rgb, float alpha, float blur, float resolution);

  // The shift of the glow in object units (a drop shadow's distance).
  void SetOffset(float x, float y);
  float GetMargin() const override;
  ITexture* Process(CRenderSupport& support, ITexture* picture) override;

 private:
  platform::gpu::SFloat4 m_colour;
  float m_blur;
  float m_offsetX = 0.0f;
  float m_offsetY = 0.0f;
};

}  // namespace libvint
