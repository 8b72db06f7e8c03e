#include "libvint/display/quad_multi_color.h"

#include <algorithm>

#include "libvint/display/create.h"
#include "libvint/display/vertex_data_2d.h"
#include "libvint/render/render_support.h"

namespace libvint {

namespace {

// Each of the four bytes halfway between the two colours.
uint32_t Halfway(uint32_t a, uint32_t b) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
    mixed |= ((sum + 1) / 2) << shift;
  }
  return mixed;
}

}  // namespace

std::shared_ptr<CDisplayObject> CQuadMultiColor::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CQuadMultiColor>(&record);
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
  if (!renderSupport || GetWidth() <= 0 || GetHeight() <= 0) return;
  for (size_t index = 0; index < m_bands.size(); ++index) RenderBand(*renderSupport, alpha, index);
}

void CQuadMultiColor::RenderBand(CRenderSupport& renderSupport, float alpha, size_t index) {
  const SBand& band = m_bands[index];
  const SRect& rect = band.rect;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const auto left = static_cast<float>(rect.left);
  const auto top = static_cast<float>(rect.top);
  const auto right = static_cast<float>(rect.right);
  const auto bottom = static_cast<float>(rect.bottom);
  // The core, cut to the band; the whole band when the second rectangle is empty.
  float coreLeft = left;
  float coreRight = right;
  if (band.second.right != band.second.left) {
    coreLeft = std::clamp(static_cast<float>(std::min(band.second.left, band.second.right)), left, right);
    coreRight = std::clamp(static_cast<float>(std::max(band.second.left, band.second.right)), left, right);
  }
  if (index == 0) coreLeft = left;
  if (index + 1 == m_bands.size()) coreRight = right;
  if (coreLeft > left) {
    BatchPart(renderSupport, alpha, left, top, coreLeft, bottom, Halfway(m_bands[index - 1].argb, band.argb),
              band.argb);
  }
  if (coreRight > coreLeft) {
    BatchPart(renderSupport, alpha, coreLeft, top, coreRight, bottom, band.argb, band.argb);
  }
  if (right > coreRight) {
    BatchPart(renderSupport, alpha, coreRight, top, right, bottom, band.argb,
              Halfway(band.argb, m_bands[index + 1].argb));
  }
}

void CQuadMultiColor::BatchPart(CRenderSupport& renderSupport, float alpha, float leftPercent, float topPercent,
                                float rightPercent, float bottomPercent, uint32_t leftArgb, uint32_t rightArgb) {
  const float width = static_cast<float>(GetWidth()) / 100.0f;
  const float height = static_cast<float>(GetHeight()) / 100.0f;
  CVertexData2D vertices(4);
  vertices.SetQuad(0, width * leftPercent, height * topPercent, width * rightPercent, height * bottomPercent);
  // Corners run top-left, top-right, bottom-left, bottom-right.
  vertices.SetVertexColor(0, leftArgb);
  vertices.SetVertexColor(1, rightArgb);
  vertices.SetVertexColor(2, leftArgb);
  vertices.SetVertexColor(3, rightArgb);
  TRenderQuad quad;
  vertices.GetQuad(0, quad);
  renderSupport.BatchTexturedQuad(quad, GetGPUProgramName().c_str(), nullptr, GetBlendFunc(), alpha);
}

}  // namespace libvint
