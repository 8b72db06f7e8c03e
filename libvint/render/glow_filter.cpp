#include "libvint/render/glow_filter.h"

#include <algorithm>
#include <cmath>

#include "libvint/render/filter_colour.h"
#include "libvint/render/render_quad.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace libvint {

namespace {

// Replaces what the target holds.
constexpr SBlendFunc kReplace{1, 0, 1, 0};
// The (premultiplied) source times the alpha the target holds: the glow's
// colour in the object's shape.
constexpr SBlendFunc kTintByTargetAlpha{772, 0, 772, 0};

}  // namespace

std::shared_ptr<CGlowFilter> CGlowFilter::Create(uint32_t rgb, float alpha, float blur, float resolution) {
  return std::shared_ptr<CGlowFilter>(new CGlowFilter(rgb, alpha, blur, resolution));
}

CGlowFilter::CGlowFilter(uint32_t rgb, float alpha, float blur, float resolution)
    : CFragmentFilter(resolution), m_colour(TndFilterColour(rgb, alpha)), m_blur(NonNegative(blur)) {}

void CGlowFilter::SetColour(uint32_t rgb, float alpha) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_colour = TndFilterColour(rgb, alpha);
  m_cacheValid = false;
}

void CGlowFilter::SetBlur(float blur) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_blur = NonNegative(blur);
  m_cacheValid = false;
}

void CGlowFilter::SetOffset(float x, float y) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_offsetX = std::isfinite(x) ? x : 0.0f;
  m_offsetY = std::isfinite(y) ? y : 0.0f;
  m_cacheValid = false;
}

float CGlowFilter::GetMargin() const { return 2.0f * m_blur + std::max(std::fabs(m_offsetX), std::fabs(m_offsetY)); }

ITexture* CGlowFilter::Process(CRenderSupport& support, ITexture* picture) {
  ITexture* silhouette = GetPassTexture(support, 0);
  ITexture* composite = GetPassTexture(support, 3);
  if (!silhouette || !composite) return nullptr;
  const float width = static_cast<float>(GetPictureWidth());
  const float height = static_cast<float>(GetPictureHeight());
  const TRenderQuad whole = TndMakeRenderQuad(0.0f, 0.0f, width, height);

  if (!support.BeginRenderToTexture(silhouette, true)) return nullptr;
  support.BatchTexturedQuad(whole, "ShaderSprite2D", picture, kReplace);
  TRenderQuad tint = whole;
  for (SRenderVertex& vertex : tint) {
    vertex.red = m_colour.x * m_colour.w;
    vertex.green = m_colour.y * m_colour.w;
    vertex.blue = m_colour.z * m_colour.w;
    vertex.alpha = m_colour.w;
  }
  support.BatchTexturedQuad(tint, "ShaderSprite2D", nullptr, kTintByTargetAlpha);
  support.EndRenderToTexture();

  ITexture* glow = Blur(support, silhouette, m_blur, m_blur, 1);
  if (!glow) return nullptr;

  if (!support.BeginRenderToTexture(composite, true)) return nullptr;
  const float shiftX = m_offsetX * CurrentResolution();
  const float shiftY = m_offsetY * CurrentResolution();
  support.BatchTexturedQuad(TndMakeRenderQuad(shiftX, shiftY, width + shiftX, height + shiftY), "ShaderSprite2D", glow,
                            kReplace);
  support.BatchTexturedQuad(whole, "ShaderSprite2D", picture, CRenderSupport::kPremultipliedBlendFunc);
  support.EndRenderToTexture();
  return composite;
}

}  // namespace libvint
