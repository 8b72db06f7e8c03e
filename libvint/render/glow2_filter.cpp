#include "libvint/render/glow2_filter.h"

#include "libvint/render/filter_colour.h"
#include "libvint/render/gpu_program.h"

namespace libvint {

std::shared_ptr<CGlow2Filter> CGlow2Filter::Create(uint32_t rgb, float size, float intensity, float threshold,
                                                   float resolution) {
  auto filter = std::shared_ptr<CGlow2Filter>(new CGlow2Filter(resolution));
  filter->SetGlow(rgb, size, intensity, threshold);
  return filter;
}

CGlow2Filter::CGlow2Filter(float resolution) : CFragmentFilter(resolution) {}

void CGlow2Filter::SetGlow(uint32_t rgb, float size, float intensity, float threshold) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_colour = TndFilterColour(rgb, 1.0f);
  m_size = NonNegative(size);
  m_intensity = NonNegative(intensity);
  m_threshold = NonNegative(threshold);
  m_cacheValid = false;
}

// The box's rows reach 4.5 steps up and 3.5 down, its columns 4 each way.
float CGlow2Filter::GetMargin() const { return 4.5f * m_size + 1.0f; }

ITexture* CGlow2Filter::Process(CRenderSupport& support, ITexture* picture) {
  ITexture* target = GetPassTexture(support, 0);
  const float colour[4] = {m_colour.x, m_colour.y, m_colour.z, m_colour.w};
  const float sizeTexels = m_size * CurrentResolution();
  const bool drawn = DrawPass(support, "Vintaro_Glow2FilterShader", picture, target, [&](IGPUProgram& program) {
    program.SetUniformVector4("u_vfGlowColor", colour);
    program.SetUniformFloat("u_fGlowSize", sizeTexels);
    program.SetUniformFloat("u_fGlowIntensity", m_intensity);
    program.SetUniformFloat("u_fGlowThreshold", m_threshold);
  });
  return drawn ? target : nullptr;
}

}  // namespace libvint
