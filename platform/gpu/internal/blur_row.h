#pragma once

#include <cstdint>

#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/texture_slot.h"

namespace platform::gpu {

// The blur's pixels for `count` pixels along a row, straight to R, G, B, A
// bytes: pixel i reads at u = startU + stepU·i, v = startV + stepV·i (in
// float, as the device interpolates), and gets ToUnorm8 of each component
// of BlurFilterPixel there, byte for byte. Rows of a bilinear RGBA8 texture
// whose taps all fall on whole texels (a blur pass over a picture of the
// target's size) are taken eight pixels at a time in vector code; any other
// pixel goes through BlurFilterPixel.
void BlurRowToRgba8(float startU, float startV, float stepU, float stepV, uint32_t count, const SBlurBuffer& blur,
                    const ITextureSlot* texture, uint8_t* rgba);

}  // namespace platform::gpu
