#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_video_driver.h"
#include "libvint/display/image.h"
#include "libvint/display/quad.h"
#include "libvint/display/quad_multi_color.h"
#include "libvint/display/stage.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int32_t kObjectCount = 500;
constexpr int32_t kTextureCount = 8;
constexpr int32_t kTextureSide = 32;
constexpr double kFrameBudgetMs = 16.7;

std::shared_ptr<libvint::ITexture> MakeTexture(libvint::IVideoDriver& driver, int32_t tint) {
  std::vector<uint8_t> pixels;
  for (int32_t i = 0; i < kTextureSide * kTextureSide; ++i) {
    const auto shade = static_cast<uint8_t>((i * 7 + tint * 31) & 0xFF);
    pixels.insert(pixels.end(), {shade, static_cast<uint8_t>(255 - shade), 90, 255});
  }
  return driver.CreateTexture(pixels.data(), kTextureSide, kTextureSide, 5);
}

// A table screen's mix: groups of images (plain, fitted, nine-patch),
// coloured quads and bar quads, nested two levels deep, some turned and
// translucent.
void FillStage(libvint::CStage& stage,
               const std::vector<std::shared_ptr<libvint::ITexture>>& textures) {
  std::shared_ptr<libvint::CDisplayObject> group;
  for (int32_t index = 0; index < kObjectCount; ++index) {
    if (index % 10 == 0) {
      group = std::make_shared<libvint::CDisplayObject>();
      group->SetPosition((index * 37) % (kWidth - 200), (index * 53) % (kHeight - 150));
      group->SetSize(200, 150);
      stage.AddChild(group);
    }
    std::shared_ptr<libvint::CDisplayObject> object;
    switch (index % 5) {
      case 0:
      case 1: {
        auto image = std::make_shared<libvint::CImage>();
        image->SetTexture(textures[static_cast<size_t>(index % kTextureCount)]);
        image->SetScaleType(index % 2 == 0 ? libvint::kScaleFitXY : libvint::kScaleCenterCrop);
        object = image;
        break;
      }
      case 2: {
        auto image = std::make_shared<libvint::CImage>();
        image->SetTexture(textures[static_cast<size_t>(index % kTextureCount)]);
        image->SetScaleArea(8, 8, 24, 24);
        object = image;
        break;
      }
      case 3: {
        auto bar = std::make_shared<libvint::CQuadMultiColor>();
        bar->AddQuad({0, 0, 40, 100}, {}, 0xFF20C040);
        bar->AddQuad({40, 0, 100, 100}, {}, 0xFF404040);
        object = bar;
        break;
      }
      default:
        object = libvint::CQuad::Create();
        object->SetColor(0xC0336699);
        break;
    }
    object->SetPosition((index * 13) % 150, (index * 29) % 110);
    object->SetSize(48 + index % 40, 32 + index % 30);
    if (index % 7 == 0) object->SetRotation(15.0f);
    if (index % 3 == 0) object->SetAlpha(0.8f);
    group->AddChild(object);
  }
}

void BM_StageOf500MixedObjects(benchmark::State& state) {
  SBenchWindow window{kWidth, kHeight};
  auto driver = MakeBenchDriver(window);
  libvint::CRenderSupport support(driver.get());
  std::vector<std::shared_ptr<libvint::ITexture>> textures;
  for (int32_t tint = 0; tint < kTextureCount; ++tint) {
    textures.push_back(MakeTexture(*driver, tint));
  }
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(kWidth, kHeight);
  FillStage(*stage, textures);
  int64_t draws = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    driver->BeginFrame(true, true, true);
    support.ResetFrame();
    stage->Lock();
    stage->Render(&support, 1.0f);
    stage->Unlock();
    support.FlushBatch();
    draws = support.GetDrawCount();
    driver->Present();
  }
  const double frameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_share"] = frameMs / kFrameBudgetMs;
  state.counters["draw_calls"] = static_cast<double>(draws);
}
BENCHMARK(BM_StageOf500MixedObjects)->Unit(benchmark::kMillisecond);

}  // namespace
