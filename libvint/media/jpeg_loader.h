#pragma once

#include "libvint/media/bitmap_loader.h"

namespace libvint {

// JPEG images through libjpeg: baseline and progressive, colour and
// greyscale, as opaque 8-bit RGBA. Any warning of the decoder (corrupt or
// truncated data) fails the load rather than giving a half-grey picture.
class CJpegLoader : public IBitmapLoader {
 public:
  const char* GetName() const override { return "jpeg"; }
  bool CanLoad(const uint8_t* data, size_t size) const override;
  bool Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const override;
};

}  // namespace libvint
