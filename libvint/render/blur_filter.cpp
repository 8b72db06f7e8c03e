#include "libvint/render/blur_filter.h"

#include <algorithm>

namespace libvint {

std::shared_ptr<CBlurFilter> CBlurFilter::Create(float amountX, float amountY, float resolution) {
  return std::shared_ptr<CBlurFilter>(new CBlurFilter(amountX, amountY, resolution));
}

CBlurFilter::CBlurFilter(float amountX, float amountY, float resolution)
    : CFragmentFilter(resolution), m_amountX(NonNegative(amountX)), m_amountY(NonNegative(amountY)) {}

void CBlurFilter::SetAmount(float amountX, float amountY) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_amountX = NonNegative(amountX);
  m_amountY = NonNegative(amountY);
  m_cacheValid = false;
}

float CBlurFilter::GetAmountX() const {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_amountX;
}

float CBlurFilter::GetAmountY() const {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_amountY;
}

float CBlurFilter::GetMargin() const { return 2.0f * std::max(m_amountX, m_amountY); }

ITexture* CBlurFilter::Process(CRenderSupport& support, ITexture* picture) {
  return Blur(support, picture, m_amountX, m_amountY, 0);
}

}  // namespace libvint
