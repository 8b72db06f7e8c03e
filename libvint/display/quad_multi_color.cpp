#include "libvint/display/quad_multi_color.h"

#include "libvint/display/vertex_data_2d.h"
#include "libvint/render/render_support.h"

namespace libvint {

std::shared_ptr<CDisplayObject> CQuadMultiColor::CreateFromDefinition(const CTndVariant& record) {
  auto quad = std::make_shared<CQuadMultiColor>();
  quad->LoadDefinition(record);
  return quad;
}

void CQuadMultiColor::ClearQuads() {
  m_bands.clear();
  Invalidate(true);
}

void CQuadMultiColor::AddQuad(const SRect& rect, const SRect& second, uint32_t argb) {
  m_bands.push_back({rect, second, argb});
  Invalidate(true);
}

void CQuadMultiColor::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  const auto width = static_cast<float>(GetWidth());
  const auto height = static_cast<float>(GetHeight());
  if (!renderSupport || width <= 0.0f || height <= 0.0f) return;
  CVertexData2D vertices(4);
  TRenderQuad quad;
  for (const SBand& band : m_bands) {
    if (band.rect.right <= band.rect.left || band.rect.bottom <= band.rect.top) continue;
    vertices.SetQuad(0, width * static_cast<float>(band.rect.left) / 100.0f,
                     height * static_cast<float>(band.rect.top) / 100.0f,
                     width * static_cast<float>(band.rect.right) / 100.0f,
                     height * static_cast<float>(band.rect.bottom) / 100.0f);
    vertices.SetColor(band.argb);
    vertices.GetQuad(0, quad);
    renderSupport->BatchTexturedQuad(quad, GetGPUProgramName().c_str(), nullptr, GetBlendFunc(),
                                     alpha);
  }
}

}  // namespace libvint
