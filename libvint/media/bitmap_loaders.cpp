#include "libvint/media/bitmap_loaders.h"

#include <mutex>

#include "libvint/media/bitmap.h"
#include "libvint/media/bmp_loader.h"
#include "libvint/media/dds_loader.h"
#include "libvint/media/jpeg_loader.h"
#include "libvint/media/png_loader.h"

namespace libvint {

void CBitmapLoaders::RegisterBuiltInLoaders() {
  const std::unique_lock<std::shared_mutex> lock(m_mutex);
  if (m_builtInsRegistered) {
    return;
  }
  m_builtInsRegistered = true;
  m_loaders.push_back(std::make_shared<CPngLoader>());
  m_loaders.push_back(std::make_shared<CJpegLoader>());
  m_loaders.push_back(std::make_shared<CBmpLoader>());
  m_loaders.push_back(std::make_shared<CDdsLoader>());
}

std::shared_ptr<IBitmapLoader> CBitmapLoaders::Find(const uint8_t* data, size_t size) const {
  if (data == nullptr) {
    return nullptr;
  }
  const std::shared_lock<std::shared_mutex> lock(m_mutex);
  for (const auto& loader : m_loaders) {
    if (loader->CanLoad(data, size)) {
      return loader;
    }
  }
  return nullptr;
}

bool CBitmapLoaders::Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const {
  bitmap.Clear();
  const std::shared_ptr<IBitmapLoader> loader = Find(data, size);
  if (loader == nullptr) {
    error = "unknown image format";
    return false;
  }
  return loader->Load(data, size, bitmap, error);
}

}  // namespace libvint
