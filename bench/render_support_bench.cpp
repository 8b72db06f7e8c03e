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
using libvint::ITexture;

constexpr int32_t kWidth = 2048;
constexpr int32_t kHeight = 1152;
constexpr int32_t kSpriteCount = 2000;
constexpr int32_t kSpriteSide = 48;
constexpr int32_t kTextureSide = 48;
constexpr int32_t kTextureCount = 16;
constexpr int32_t kBlurSide = 512;
constexpr double kFrameBudgetMs = 16.7;

// Straight-alpha RGBA: an opaque disc with a soft edge on a transparent
// ground, tinted per texture, as UI pictures mix opaque, edge and empty texels.
std::vector<uint8_t> MakeSpritePixels(int32_t tint) {
  std::vector<uint8_t> pixels;
  const float centre = kTextureSide / 2.0f;
  for (int32_t y = 0; y < kTextureSide; ++y) {
    for (int32_t x = 0; x < kTextureSide; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre;
      const float dy = static_cast<float>(y) + 0.5f - centre;
      const float edge = centre - 2.0f - std::sqrt(dx * dx + dy * dy);
      const float alpha = edge > 2.0f ? 1.0f : edge > 0.0f ? edge / 2.0f : 0.0f;
      pixels.insert(pixels.end(), {static_cast<uint8_t>(40 + tint * 13), static_cast<uint8_t>(x * 4),
                                   static_cast<uint8_t>(y * 4), static_cast<uint8_t>(alpha * 255.0f)});
    }
  }
  return pixels;
}

// Milliseconds per frame of the loop just run, and that time as a share of
// the frame budget.
void ReportShareOfFrame(benchmark::State& state, std::chrono::steady_clock::duration elapsed) {
  const double frameMs = std::chrono::duration<double, std::milli>(elapsed).count() /
                         static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_share"] = frameMs / kFrameBudgetMs;
}

// One frame as the window core draws it: reset, 2,000 sprites from 16
// textures at scattered places, flush, present.
void BM_SpriteFrameThroughRenderSupport(benchmark::State& state) {
  SBenchWindow window{kWidth, kHeight};
  auto driver = MakeBenchDriver(window);
  std::vector<std::shared_ptr<ITexture>> textures;
  for (int32_t i = 0; i < kTextureCount; ++i) {
    const std::vector<uint8_t> pixels = MakeSpritePixels(i);
    textures.push_back(driver->CreateTexture(pixels.data(), kTextureSide, kTextureSide, 5, 0, true));
  }
  std::vector<libvint::TRenderQuad> quads;
  uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int32_t i = 0; i < kSpriteCount; ++i) {
    const auto x = static_cast<float>(next() % (kWidth - kSpriteSide));
    const auto y = static_cast<float>(next() % (kHeight - kSpriteSide));
    quads.push_back(libvint::TndMakeRenderQuad(x, y, x + kSpriteSide, y + kSpriteSide));
  }
  CRenderSupport support(driver.get());
  support.SetOrthographicProjection(0.0f, 0.0f, kWidth, kHeight);
  int64_t draws = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    driver->BeginFrame(true, true, true);
    support.ResetFrame();
    for (int32_t i = 0; i < kSpriteCount; ++i) {
      support.BatchTexturedQuad(quads[static_cast<size_t>(i)], "ShaderSprite2D",
                                textures[static_cast<size_t>(i % kTextureCount)].get());
    }
    support.FlushBatch();
    draws = support.GetDrawCount();
    driver->Present();
  }
  ReportShareOfFrame(state, std::chrono::steady_clock::now() - start);
  state.counters["draw_calls"] = static_cast<double>(draws);
}
BENCHMARK(BM_SpriteFrameThroughRenderSupport)->Unit(benchmark::kMillisecond);

// A fresh blur of a 512 x 512 picture each frame, by the amount of the
// argument along both axes (one pass each way per unit), drawn onto a
// window of the same size.
void BM_Blur512Target(benchmark::State& state) {
  const auto amount = static_cast<float>(state.range(0));
  SBenchWindow window{kBlurSide, kBlurSide};
  auto driver = MakeBenchDriver(window);
  const std::vector<uint8_t> pixels = MakeSpritePixels(3);
  const auto picture = driver->CreateTexture(pixels.data(), kTextureSide, kTextureSide, 5, 0, true);
  CRenderSupport support(driver.get());
  support.SetOrthographicProjection(0.0f, 0.0f, kBlurSide, kBlurSide);
  const auto blur = libvint::CBlurFilter::Create(amount, amount);
  // The blur reaches twice its amount beyond the object on each side.
  const float side = kBlurSide - 4.0f * amount;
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
  ReportShareOfFrame(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_Blur512Target)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
