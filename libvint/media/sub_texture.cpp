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

}  // namespace libvint
