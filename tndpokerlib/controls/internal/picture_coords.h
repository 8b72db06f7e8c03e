#pragma once

#include <array>

#include "platform/gpu/vector.h"

namespace libvint {
class ITexture;
}

namespace tndpokerlib {

// The texture coordinates, in the texture that is bound (an atlas picture's
// page), of a point of the picture given as fractions of its width and
// height (0, 0 the top-left corner); the fractions themselves for a whole
// texture.
platform::gpu::SFloat2 TndPictureTexCoord(const libvint::ITexture& texture, float a, float b);
// The picture's corners in the engine's quad order: bottom-left,
// bottom-right, top-left, top-right.
std::array<platform::gpu::SFloat2, 4> TndPictureCorners(const libvint::ITexture& texture);

}  // namespace tndpokerlib
