#include "libvint/media/bitmap.h"

#include <new>

namespace libvint {

bool CBitmap::IsAcceptableSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    return false;
  }
  return width * height <= kMaxPixels;
}

bool CBitmap::Allocate(int32_t width, int32_t height) {
  Clear();
  if (!IsAcceptableSize(width, height)) {
    return false;
  }
  const size_t byteSize = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  m_pixels.reset(new (std::nothrow) uint8_t[byteSize]);
  if (m_pixels == nullptr) {
    return false;
  }
  m_byteSize = byteSize;
  m_width = width;
  m_height = height;
  return true;
}

void CBitmap::Clear() {
  m_pixels.reset();
  m_byteSize = 0;
  m_width = 0;
  m_height = 0;
}

}  // namespace libvint
