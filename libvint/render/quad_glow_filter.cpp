#include "libvint/render/quad_glow_filter.h"

#include "libvint/render/filter_colour.h"
#include "libvint/render/gpu_program.h"

namespace libvint {

std::shared_ptr<CQuadGlowFilter> CQuadGlowFilter::Create(uint32_t rgb, float alpha, float distance,
                                                         float spreadDistance, float threshold, float resolution) {
  auto filter = std::shared_ptr<CQuadGlowFilter>(new CQuadGlowFilter(resolution));
  filter->SetGlow(rgb, alpha, distance, spreadDistance, threshold);
  return filter;
}

CQuadGlowFilter::CQuadGlowFilter(float resolution) : CFragmentFilter(resolution) {}

void CQuadGlowFilter::SetGlow(uint32_t rgb, float alpha, float distance, float spreadDistance, float threshold) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_colour = TndFilterColour(rgb, alpha);
  m_distance = NonNegative(distance);
  m_spreadDistance = NonNegative(spreadDistance);
  m_threshold = NonNegative(threshold);
  m_cacheValid = false;
}

float CQuadGlowFilter::GetMargin() const { return m_distance; }

ITexture* CQuadGlowFilter::Process(CRenderSupport& support, ITexture* picture) {
  ITexture* target = GetPassTexture(support, 0);
  const float colour[4] = {m_colour.x, m_colour.y, m_colour.z, m_colour.w};
  const float distanceTexels = m_distance * CurrentResolution();
  const float spreadTexels = m_spreadDistance * CurrentResolution();
  const bool drawn = DrawPass(support, "Vintaro_QuadGlowFilterShader", picture, target, [&](IGPUProgram& program) {
    program.SetUniformVector4("u_vfGlowColor", colour);
    program.SetUniformFloat("u_fGlowDistance", distanceTexels);
    program.SetUniformFloat("u_fGlowSpreadDistance", spreadTexels);
    program.SetUniformFloat("u_fGlowThreshold", m_threshold);
  });
  return drawn ? target : nullptr;
}

}  // namespace libvint
