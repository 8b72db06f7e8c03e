#include "platform/gpu/internal/texture_sampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::gpu {

int32_t TexelCoordinate8(float coordinate, int32_t size) {
  // Texel centres sit at .5, so texel k spans [k, k + 1) and the filter
  // footprint starts half a texel before the coordinate.
  const float scaled = coordinate * static_cast<float>(size) * 256.0f - 128.0f;
  if (std::isnan(scaled)) return 0;
  constexpr float kLimit = 1073741824.0f;  // 2^30: far outside any texture, still no overflow
  return static_cast<int32_t>(std::floor(std::clamp(scaled, -kLimit, kLimit) + 0.5f));
}

void CTextureSampler::Bind(std::shared_ptr<const STextureImage> image,
                           const SSamplerState& sampler) {
  m_image = std::move(image);
  m_sampler = sampler;
}

void CTextureSampler::Unbind() { m_image.reset(); }

int32_t CTextureSampler::GetWidth() const { return m_image ? m_image->width : 0; }
int32_t CTextureSampler::GetHeight() const { return m_image ? m_image->height : 0; }

void CTextureSampler::Fetch(int32_t x, int32_t y, uint32_t rgba[4]) const {
  const size_t index =
      static_cast<size_t>(y) * static_cast<size_t>(m_image->width) + static_cast<size_t>(x);
  if (m_image->alphaOnly) {
    rgba[0] = rgba[1] = rgba[2] = 0;
    rgba[3] = m_image->texels[index];
    return;
  }
  const uint8_t* texel = &m_image->texels[index * 4];
  for (int c = 0; c < 4; ++c) rgba[c] = texel[c];
}

SFloat4 CTextureSampler::Load(int32_t x, int32_t y) const {
  if (!m_image || x < 0 || y < 0 || x >= m_image->width || y >= m_image->height) return {};
  uint32_t rgba[4];
  Fetch(x, y, rgba);
  constexpr float kScale = 1.0f / 255.0f;
  return {rgba[0] * kScale, rgba[1] * kScale, rgba[2] * kScale, rgba[3] * kScale};
}

SFloat4 CTextureSampler::Sample(const SFloat2& uv) const {
  if (!m_image) return {};
  const int32_t width = m_image->width;
  const int32_t height = m_image->height;
  const int32_t tx = TexelCoordinate8(uv.x, width);
  const int32_t ty = TexelCoordinate8(uv.y, height);
  if (m_sampler.filter == ETextureFilter::Nearest) {
    return Load(std::clamp((tx + 128) >> 8, 0, width - 1),
                std::clamp((ty + 128) >> 8, 0, height - 1));
  }
  const int32_t x0 = tx >> 8;
  const int32_t y0 = ty >> 8;
  const uint32_t fx = static_cast<uint32_t>(tx & 255);
  const uint32_t fy = static_cast<uint32_t>(ty & 255);
  const int32_t xs[2] = {std::clamp(x0, 0, width - 1), std::clamp(x0 + 1, 0, width - 1)};
  const int32_t ys[2] = {std::clamp(y0, 0, height - 1), std::clamp(y0 + 1, 0, height - 1)};
  const uint32_t wx[2] = {256 - fx, fx};
  const uint32_t wy[2] = {256 - fy, fy};
  uint32_t sum[4] = {};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      uint32_t rgba[4];
      Fetch(xs[i], ys[j], rgba);
      const uint32_t weight = wx[i] * wy[j];
      for (int c = 0; c < 4; ++c) sum[c] += rgba[c] * weight;
    }
  }
  constexpr float kScale = 1.0f / (255.0f * 65536.0f);
  return {sum[0] * kScale, sum[1] * kScale, sum[2] * kScale, sum[3] * kScale};
}

}  // namespace platform::gpu
