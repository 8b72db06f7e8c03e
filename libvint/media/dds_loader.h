#pragma once

#include "libvint/media/bitmap_loader.h"

namespace libvint {

// DirectDraw surfaces: the top mip level of an uncompressed surface (RGB,
// RGBA or luminance with bit masks of 8 to 32 bits) or of a DXT1, DXT3 or
// DXT5 block-compressed one, decoded to 8-bit RGBA at load time, since the
// textures hold RGBA only. Cube maps, volumes and the DX10 header are refused.
class CDdsLoader : public IBitmapLoader {
 public:
  const char* GetName() const override { return "dds"; }
  bool CanLoad(const uint8_t* data, size_t size) const override;
  bool Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const override;
};

}  // namespace libvint
