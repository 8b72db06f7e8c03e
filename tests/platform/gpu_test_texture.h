#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gpu/float_conversion.h"
#include "platform/gpu/texture_slot.h"

// A small texture for the CPU program tests: nearest-texel sampling with
// clamped addressing, and loads that read zero outside the texture.
class CTestTexture : public platform::gpu::ITextureSlot {
 public:
  CTestTexture(int32_t width, int32_t height, const platform::gpu::SFloat4& fill = {})
      : m_width(width), m_height(height), m_texels(static_cast<size_t>(width * height), fill) {}

  void Set(int32_t x, int32_t y, const platform::gpu::SFloat4& texel) {
    m_texels[static_cast<size_t>(y * m_width + x)] = texel;
  }

  platform::gpu::SFloat4 Sample(const platform::gpu::SFloat2& uv) const override {
    const auto texelOf = [](float coordinate, int32_t size) {
      const int32_t texel = platform::gpu::TruncToInt32(std::floor(coordinate * static_cast<float>(size)));
      return std::clamp(texel, 0, size - 1);
    };
    return Load(texelOf(uv.x, m_width), texelOf(uv.y, m_height));
  }

  platform::gpu::SFloat4 Load(int32_t x, int32_t y) const override {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    return m_texels[static_cast<size_t>(y * m_width + x)];
  }

  int32_t GetWidth() const override { return m_width; }
  int32_t GetHeight() const override { return m_height; }

 private:
  int32_t m_width;
  int32_t m_height;
  std::vector<platform::gpu::SFloat4> m_texels;
};

// Samples to its own coordinates, (u, v, 0, 1), so a sum of taps tells where each tap read.
class CCoordinateTexture : public platform::gpu::ITextureSlot {
 public:
  platform::gpu::SFloat4 Sample(const platform::gpu::SFloat2& uv) const override { return {uv.x, uv.y, 0.0f, 1.0f}; }
  platform::gpu::SFloat4 Load(int32_t, int32_t) const override { return {}; }
  int32_t GetWidth() const override { return 1; }
  int32_t GetHeight() const override { return 1; }
};
