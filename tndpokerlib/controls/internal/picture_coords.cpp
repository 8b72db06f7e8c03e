#include "tndpokerlib/controls/internal/picture_coords.h"

#include "libvint/render/texture.h"

namespace tndpokerlib {

platform::gpu::SFloat2 TndPictureTexCoord(const libvint::ITexture& texture, float a, float b) {
  platform::gpu::SFloat2 coords{a, b};
  texture.AdjustVertexTexCoords(&coords, 1);
  return coords;
}

std::array<platform::gpu::SFloat2, 4> TndPictureCorners(const libvint::ITexture& texture) {
  platform::gpu::SFloat2 corners[4];
  texture.FillQuad(corners);
  return {corners[0], corners[1], corners[2], corners[3]};
}

}  // namespace tndpokerlib
