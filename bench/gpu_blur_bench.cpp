#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_video_driver.h"
#include "libvint/render/blur_filter.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace {

using libvint::CRenderSupport;

constexpr int32_t kSide = 512;
constexpr int32_t kTextureSide = 48;
constexpr double kFrameBudgetMs = 16.7;

// Straight-alpha RGBA: an opaque disc with a soft edge on a transparent ground.
std::vector<uint8_t> DiscPixels() {
  std::vector<uint8_t> pixels;
  const float centre = kTextureSide / 2.0f;
  for (int32_t y = 0; y < kTextureSide; ++y) {
    for (int32_t x = 0; x < kTextureSide; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre;
      const float dy = static_cast<float>(y) + 0.5f - centre;
      const float edge = centre - 2.0f - std::sqrt(dx * dx + dy * dy);
      const float alpha = edge > 2.0f ? 1.0f : edge > 0.0f ? edge / 2.0f : 0.0f;
      pixels.insert(pixels.end(), {79, static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                   static_cast<uint8_t>(alpha * 255.0f)});
    }
  }
  return pixels;
}

// A fresh blur of a 512 x 512 picture each frame (the picture drawn, one
// pass each way per unit of the amount, the result drawn onto the window),
// by the amount of the first argument, on the second argument's number of
// bands: /1/1 is the vector code alone on one thread, beside the 16.7 ms
// of a 60 fps frame.
void BM_Blur512Frame(benchmark::State& state) {
  const auto amount = static_cast<float>(state.range(0));
  SBenchWindow window{kSide, kSide};
  auto driver = MakeBenchDriver(window);
  driver->SetBandCount(static_cast<uint32_t>(state.range(1)));
  const std::vector<uint8_t> pixels = DiscPixels();
  const auto picture = driver->CreateTexture(pixels.data(), kTextureSide, kTextureSide, 5, 0, true);
  CRenderSupport support(driver.get());
  support.SetOrthographicProjection(0.0f, 0.0f, kSide, kSide);
  const auto blur = libvint::CBlurFilter::Create(amount, amount);
  const float side = kSide - 4.0f * amount;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    driver->BeginFrame(true, true, true);
    support.ResetFrame();
    blur->Invalidate();
    blur->Render(support, side, side, 1.0f, [&](CRenderSupport& inner) {
      inner.BatchTexturedQuad(libvint::TndMakeRenderQuad(0.0f, 0.0f, side, side), "ShaderSprite2D", picture.get());
    });
    support.FlushBatch();
    driver->Present();
  }
  const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_share"] = frameMs / kFrameBudgetMs;
}
BENCHMARK(BM_Blur512Frame)->Args({1, 1})->Args({1, 4})->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
