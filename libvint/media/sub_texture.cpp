#include "libvint/media/sub_texture.h"

#include <utility>

namespace libvint {

CSubTexture::CSubTexture(std::shared_ptr<ITexture> page, const TTndString<char>& name, const SRegion& region,
                         const SFrame& frame, bool rotated)
    : m_page(std::move(page)), m_name(name), m_region(region), m_frame(frame), m_rotated(rotated) {}

bool CSubTexture::UpdatePixels(const void*) { return false; }

void CSubTexture::GetSize(int32_t& width, int32_t& height) const {
  width = m_frame.width;
  height = m_frame.height;
}

bool CSubTexture::IsTrimmed() const {
  const int32_t regionWidth = m_rotated ? m_region.height : m_region.width;
  const int32_t regionHeight = m_rotated ? m_region.width : m_region.height;
  return m_frame.offsetX != 0 || m_frame.offsetY != 0 || m_frame.width != regionWidth || m_frame.height != regionHeight;
}

void CSubTexture::AdjustVertexTexCoords(platform::gpu::SFloat2* coords, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) MapToPage(coords[i].x, coords[i].y, coords[i].x, coords[i].y);
}

bool CSubTexture::MapToPage(float x, float y, float& u, float& v) const {
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  m_page->GetSize(pageWidth, pageHeight);
  if (pageWidth <= 0 || pageHeight <= 0) return false;
  // Pixels of the untrimmed picture, then of the region that holds them.
  const float px = x * static_cast<float>(m_frame.width) - static_cast<float>(m_frame.offsetX);
  const float py = y * static_cast<float>(m_frame.height) - static_cast<float>(m_frame.offsetY);
  float pageX = static_cast<float>(m_region.x) + px;
  float pageY = static_cast<float>(m_region.y) + py;
  if (m_rotated) {
    // The packer turned the picture clockwise: its rows run down the page's columns.
    pageX = static_cast<float>(m_region.x + m_region.width) - py;
    pageY = static_cast<float>(m_region.y) + px;
  }
  u = pageX / static_cast<float>(pageWidth);
  v = pageY / static_cast<float>(pageHeight);
  return true;
}

}  // namespace libvint
