#include "libvint/media/bitmap.h"

#include <new>
#include <utility>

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
  try {
    m_pixels.resize(byteSize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_byteSize = byteSize;
  m_width = width;
  m_height = height;
  return true;
}

void CBitmap::Clear() {
  m_pixels = {};
  m_byteSize = 0;
  m_width = 0;
  m_height = 0;
}

std::vector<uint8_t> CBitmap::TakePixels() {
  std::vector<uint8_t> pixels = std::move(m_pixels);
  Clear();
  return pixels;
}

}  // namespace libvint
