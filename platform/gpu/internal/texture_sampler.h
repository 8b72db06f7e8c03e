#pragma once

#include <cstdint>
#include <memory>

#include "platform/gpu/pipeline_state.h"
#include "platform/gpu/texture.h"
#include "platform/gpu/texture_slot.h"

namespace platform::gpu {

// A sampling coordinate in texels with 8 fraction bits, rounded: the texel
// grid the device filters on, shared by every sampling path so that they
// pick the same texels and weights. NaN reads as 0; far values are clamped.
int32_t TexelCoordinate8(float coordinate, int32_t size);

// One texture unit during a draw: the image taken from the texture when the
// draw began, read with the unit's sampler (clamp to edge, nearest or
// bilinear with 8-bit weights). Unbound, it is not handed to programs.
class CTextureSampler final : public ITextureSlot {
 public:
  void Bind(std::shared_ptr<const STextureImage> image, const SSamplerState& sampler);
  void Unbind();
  bool IsBound() const { return m_image != nullptr; }
  const STextureImage* GetImage() const { return m_image.get(); }
  ETextureFilter GetFilter() const { return m_sampler.filter; }

  SFloat4 Sample(const SFloat2& uv) const override;
  void SampleSpan(const SFloat2* uvs, uint32_t count, SFloat4* out) const override;
  SFloat4 Load(int32_t x, int32_t y) const override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;

 private:
  // Texel (x, y), both inside the image, as bytes R, G, B, A.
  void Fetch(int32_t x, int32_t y, uint32_t rgba[4]) const;

  std::shared_ptr<const STextureImage> m_image;
  SSamplerState m_sampler;
};

}  // namespace platform::gpu
