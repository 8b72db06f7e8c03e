#pragma once

#include <cstdint>

#include "platform/gpu/pipeline_state.h"
#include "platform/gpu/texture.h"

namespace platform::gpu {

// A colour that multiplies texels, each channel in 16.16 fixed point
// (65536 = 1); the default leaves texels as they are.
struct SModulation {
  uint32_t channel[4] = {65536, 65536, 65536, 65536};

  // From a colour with every channel in [0, 1]; false for any other colour.
  static bool FromColour(float r, float g, float b, float a, SModulation* modulation);
  bool IsIdentity() const {
    return channel[0] == 65536 && channel[1] == 65536 && channel[2] == 65536 && channel[3] == 65536;
  }
};

// Where a span reads a texture: the texel coordinate of its first pixel and
// the step per pixel, both in texels with 32 fraction bits (the texel grid of
// TexelCoordinate8 shifted left by 24 bits).
struct STexelWalk {
  int64_t x = 0;
  int64_t y = 0;
  int64_t stepX = 0;
  int64_t stepY = 0;
};

// Span loops of the device's fast paths: CTextureSampler's texels times the
// colour, as the pixel stage gives them, exact for unmodulated copies and
// within one step otherwise (their weights and products are rounded in
// fixed point). `out` receives `count` R, G, B, A pixels.
void SampleTexelSpan(const STextureImage& image, ETextureFilter filter, const STexelWalk& walk,
                     const SModulation& modulation, uint32_t count, uint8_t* out);
// SampleTexelSpan in plain scalar arithmetic: the reference its vector
// loops give byte for byte.
void SampleTexelSpanScalar(const STextureImage& image, ETextureFilter filter, const STexelWalk& walk,
                           const SModulation& modulation, uint32_t count, uint8_t* out);
// `count` texels of one row from (x, y), which must all lie in the image.
void CopyTexelSpan(const STextureImage& image, int32_t x, int32_t y, const SModulation& modulation, uint32_t count,
                   uint8_t* out);

}  // namespace platform::gpu
