#pragma once

#include <memory>

#include "libvint/render/fragment_filter.h"

namespace libvint {

// A Gaussian blur of the object, separately along x and y. An amount is the
// blur's reach in object units (about one deviation per unit; the result
// spreads up to twice the amount beyond the object); 0 leaves that direction
// sharp.
//   auto blur = CBlurFilter::Create(4.0f, 4.0f); object->SetFilter(blur);
class CBlurFilter : public CFragmentFilter {
 public:
  static std::shared_ptr<CBlurFilter> Create(float amountX, float amountY, float resolution = 1.0f);

  // Negative amounts count as 0.
  void SetAmount(float amountX, float amountY);
  float GetAmountX() const;
  float GetAmountY() const;

 protected:
  CBlurFilter(float amountX, float amountY, float resolution);

  float GetMargin() const override;
  ITexture* Process(CRenderSupport& support, ITexture* picture) override;

 private:
  float m_amountX;
  float m_amountY;
};

}  // namespace libvint
