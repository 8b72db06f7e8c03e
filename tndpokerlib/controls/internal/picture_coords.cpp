#include "tndpokerlib/controls/internal/picture_coords.h"

#include "libvint/media/sub_texture.h"

namespace tndpokerlib {

platform::gpu::SFloat2 TndPictureTexCoord(const libvint::ITexture& texture, float a, float b) {
  platform::gpu::SFloat2 coords{a, b};
  if (const auto* picture = dynamic_cast<const libvint::CSubTexture*>(&texture)) {
    picture->MapToPage(a, b, coords.x, coords.y);
  }
  return coords;
}

std::array<platform::gpu::SFloat2, 4> TndPictureCorners(const libvint::ITexture& texture) {
  return {TndPictureTexCoord(texture, 0.0f, 1.0f), TndPictureTexCoord(texture, 1.0f, 1.0f),
          TndPictureTexCoord(texture, 0.0f, 0.0f), TndPictureTexCoord(texture, 1.0f, 0.0f)};
}

}  // namespace tndpokerlib
