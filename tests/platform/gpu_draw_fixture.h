#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gpu/cpu_program.h"
#include "platform/gpu/software_device.h"

// A vertex of the probe program: a clip-space position with its own w, and
// four values the program passes on and draws as the colour.
struct SProbeVertex {
  platform::gpu::SFloat4 position;
  platform::gpu::SFloat4 value;
};

struct SProbeVaryings {
  platform::gpu::SFloat4 position;
  platform::gpu::SFloat4 value;
};

// The probe program: no fast path, so every pixel goes through the pixel
// stage with its interpolated value.
inline const platform::gpu::SCpuProgram& ProbeProgram() {
  using platform::gpu::SShaderResources;
  static const platform::gpu::SCpuProgram program = platform::gpu::MakeCpuProgram<SProbeVertex, SProbeVaryings>(
      [](const SProbeVertex& v, const SShaderResources&) {
        return SProbeVaryings{v.position, v.value};
      },
      [](const SProbeVaryings& v, const SShaderResources&) { return v.value; });
  return program;
}

// A device with a small back buffer cleared to transparent black, depth 1 and
// stencil 0, and helpers to place vertices by pixel coordinates (x right,
// y down, pixel centres at .5) and read pixels back.
class CGpuDrawTest : public testing::Test {
 protected:
  void MakeTarget(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    ASSERT_TRUE(m_device.CreateSwapChain(width, height));
    platform::gpu::CSurface& target = m_device.GetBackBuffer();
    target.ClearColour({0.0f, 0.0f, 0.0f, 0.0f});
    target.ClearDepth(1.0f);
    target.ClearStencil(0);
    m_device.SetProgram(&ProbeProgram());
  }

  // The clip-space position that lands on pixel coordinates (x, y) with this w.
  platform::gpu::SFloat4 At(double x, double y, float z = 0.0f, float w = 1.0f) const {
    return {static_cast<float>((x / m_width * 2.0 - 1.0) * w), static_cast<float>((1.0 - y / m_height * 2.0) * w),
            z * w, w};
  }

  // Draws the probe vertices as a triangle list (or a line list).
  void DrawProbe(const std::vector<SProbeVertex>& vertices, bool lines = false) {
    m_device.SetProgram(&ProbeProgram());
    m_device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SProbeVertex), sizeof(SProbeVertex));
    const auto count = static_cast<uint32_t>(vertices.size());
    if (lines) {
      m_device.DrawLines(0, count);
    } else {
      m_device.DrawTriangles(0, count);
    }
    m_device.SetVertexBuffer(nullptr, 0, 0);
  }

  std::array<uint8_t, 4> Pixel(int32_t x, int32_t y) {
    const std::vector<uint8_t>& bytes = m_device.GetRenderTarget().GetColourBytes();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
  }
  uint8_t Red(int32_t x, int32_t y) { return Pixel(x, y)[0]; }

  platform::gpu::CSoftwareDevice m_device;
  int32_t m_width = 0;
  int32_t m_height = 0;
};

// Additive blending, so that a pixel drawn twice shows twice the value.
inline platform::gpu::SBlendState AdditiveBlend() {
  using platform::gpu::EBlendFactor;
  return {true, EBlendFactor::One, EBlendFactor::One, EBlendFactor::One, EBlendFactor::One, platform::gpu::kWriteAll};
}
