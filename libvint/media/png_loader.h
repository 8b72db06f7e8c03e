#pragma once

#include "libvint/media/bitmap_loader.h"

namespace libvint {

// PNG images through libpng: every colour type and bit depth, interlaced or
// not, with palette transparency, comes out as 8-bit RGBA.
class CPngLoader : public IBitmapLoader {
 public:
  const char* GetName() const override { return "png"; }
  bool CanLoad(const uint8_t* data, size_t size) const override;
  bool Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const override;
};

}  // namespace libvint
