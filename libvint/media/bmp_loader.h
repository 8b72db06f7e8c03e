#pragma once

#include "libvint/media/bitmap_loader.h"

namespace libvint {

// Windows bitmaps: the core and info headers up to version 5, 1, 4 and 8 bits
// per pixel with a palette, 16, 24 and 32 bits plain or with bit-field masks,
// bottom-up and top-down rows. Run-length compressed files are refused.
class CBmpLoader : public IBitmapLoader {
 public:
  const char* GetName() const override { return "bmp"; }
  bool CanLoad(const uint8_t* data, size_t size) const override;
  bool Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const override;
};

}  // namespace libvint
