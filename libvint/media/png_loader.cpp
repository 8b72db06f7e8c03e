#include "libvint/media/png_loader.h"

#include <png.h>

#include <cstring>

#include "libvint/media/bitmap.h"

namespace libvint {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Frees libpng's state whichever way Load leaves.
class CImageGuard {
 public:
  explicit CImageGuard(png_image& image) : m_image(image) {}
  ~CImageGuard() { png_image_free(&m_image); }
  CImageGuard(const CImageGuard&) = delete;
  CImageGuard& operator=(const CImageGuard&) = delete;

 private:
  png_image& m_image;
};

}  // namespace

bool CPngLoader::CanLoad(const uint8_t* data, size_t size) const {
  return size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

bool CPngLoader::Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const {
  bitmap.Clear();
  if (!CanLoad(data, size)) {
    error = "not a PNG file";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  const CImageGuard guard(image);
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = image.message;
    return false;
  }
  if (!CBitmap::IsAcceptableSize(image.width, image.height)) {
    error = TTndString<char>::Format("image of %ux%u pixels is too large", image.width, image.height);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  if (!bitmap.Allocate(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height))) {
    error = "out of memory";
    return false;
  }
  if (!png_image_finish_read(&image, nullptr, bitmap.GetPixels(), static_cast<png_int_32>(bitmap.GetPitch()),
                             nullptr)) {
    error = image.message;
    bitmap.Clear();
    return false;
  }
  return true;
}

}  // namespace libvint
