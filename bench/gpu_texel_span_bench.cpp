#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/builtin_program_io.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/software_device.h"
#include "tests/support/noise_pixels.h"

namespace {

using platform::gpu::CCpuProgramTable;
using platform::gpu::CSoftwareDevice;
using platform::gpu::CTexture;
using platform::gpu::ETextureFilter;
using platform::gpu::ETextureFormat;
using platform::gpu::SFloat4;
using platform::gpu::SSpriteVertex;

constexpr int32_t kWidth = 1008;
constexpr int32_t kHeight = 728;

// A window of a picture sampled from its nearest texels, its vector span
// loops and the scalar ones side by side in one run on one device: ratio is
// vector time over scalar time. Args: the picture's scale in 1/256 texels a
// pixel (256: drawn at its size, off the pixel grid by a fraction, as a
// picture placed at a fractional position), whether tinted, whether an A8
// picture (glyphs).
void BM_NearestWindowVectorAgainstScalar(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 256.0;
  const bool tinted = state.range(1) != 0;
  const bool alpha = state.range(2) != 0;
  const int32_t side = 2048;
  const auto texture =
      CTexture::Create(side, side, alpha ? ETextureFormat::A8 : ETextureFormat::RGBA8,
                       pixeltest::NoisePixels(static_cast<size_t>(side) * side * (alpha ? 1 : 4), 2463534242u).data());
  CSoftwareDevice device;
  device.CreateSwapChain(kWidth, kHeight);
  device.SetBandCount(1);
  device.SetProgram(CCpuProgramTable::GetInstance().Find("ShaderSprite2D"));
  device.SetTexture(0, texture);
  device.SetSampler(0, {ETextureFilter::Nearest});
  // Unblended, so that the frame's time is the sampling's.
  const SFloat4 colour = tinted ? SFloat4{0.9f, 0.6f, 0.3f, 0.8f} : SFloat4{1.0f, 1.0f, 1.0f, 1.0f};
  // Texel coordinates a third of a texel off the pixel centres.
  const float u0 = 0.33f / side;
  const float v0 = 0.33f / side;
  const float u1 = u0 + static_cast<float>(kWidth * scale / side);
  const float v1 = v0 + static_cast<float>(kHeight * scale / side);
  const SSpriteVertex tl{{-1, 1, 0}, colour, {u0, v0}, 0};
  const SSpriteVertex tr{{1, 1, 0}, colour, {u1, v0}, 0};
  const SSpriteVertex br{{1, -1, 0}, colour, {u1, v1}, 0};
  const SSpriteVertex bl{{-1, -1, 0}, colour, {u0, v1}, 0};
  const SSpriteVertex quad[] = {tl, tr, br, tl, br, bl};
  device.SetVertexBuffer(quad, sizeof(quad), sizeof(SSpriteVertex));
  std::chrono::duration<double> times[2]{};
  for (auto _ : state) {
    for (const bool scalar : {false, true}) {
      device.SetScalarSpans(scalar);
      const auto start = std::chrono::steady_clock::now();
      device.DrawTriangles(0, 6);
      times[scalar] += std::chrono::steady_clock::now() - start;
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["vector_ms"] = times[0].count() * 1e3 / frames;
  state.counters["scalar_ms"] = times[1].count() * 1e3 / frames;
  state.counters["ratio"] = times[0].count() / times[1].count();
}
BENCHMARK(BM_NearestWindowVectorAgainstScalar)
    ->ArgNames({"scale256", "tinted", "a8"})
    ->Args({256, 0, 0})
    ->Args({179, 0, 0})
    ->Args({400, 0, 0})
    ->Args({256, 1, 0})
    ->Args({179, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
