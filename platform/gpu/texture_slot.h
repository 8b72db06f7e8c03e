#pragma once

#include <cstdint>

#include "platform/gpu/vector.h"

namespace platform::gpu {

// What a CPU program reads from one of its texture slots: the texture bound
// there together with the sampler of the same slot. The programs take a null
// slot for an unbound one, which reads as zero everywhere and has size 0.
class ITextureSlot {
 public:
  virtual ~ITextureSlot() = default;

  // The filtered read sample(t, s, uv), addressed and filtered as the slot's sampler says.
  virtual SFloat4 Sample(const SFloat2& uv) const = 0;
  // out[i] = Sample(uvs[i]) for `count` coordinates. A slot that can walk
  // many coordinates faster than one call each overrides it.
  virtual void SampleSpan(const SFloat2* uvs, uint32_t count, SFloat4* out) const {
    for (uint32_t i = 0; i < count; ++i) out[i] = Sample(uvs[i]);
  }
  // Texel (x, y) of mip 0 without filtering; zero outside the texture.
  virtual SFloat4 Load(int32_t x, int32_t y) const = 0;
  // The size of mip 0 in texels.
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
};

}  // namespace platform::gpu
