#pragma once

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

// What the display benchmarks share: the frame budget their figures are
// shares of, and the 1280 x 720 stage of 500 mixed objects.
namespace displaybench {

inline constexpr double kFrameBudgetMs = 16.7;
inline constexpr int32_t kStageWidth = 1280;
inline constexpr int32_t kStageHeight = 720;
inline constexpr int32_t kObjectCount = 500;

// Milliseconds per iteration since `start`, and their share of the budget.
inline void ReportFrameBudget(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = frameMs;
  state.counters["budget_share"] = frameMs / kFrameBudgetMs;
}

inline std::shared_ptr<libvint::ITexture> MakeTexture(libvint::IVideoDriver& driver, int32_t side, int32_t tint) {
  std::vector<uint8_t> pixels;
  for (int32_t i = 0; i < side * side; ++i) {
    const auto shade = static_cast<uint8_t>((i * 7 + tint * 31) & 0xFF);
    pixels.insert(pixels.end(), {shade, static_cast<uint8_t>(255 - shade), 90, 255});
  }
  return driver.CreateTexture(pixels.data(), side, side, 5);
}

inline std::shared_ptr<libvint::CDisplayObject> MakeMixedObject(
    int32_t index, const std::vector<std::shared_ptr<libvint::ITexture>>& textures) {
  const std::shared_ptr<libvint::ITexture>& texture = textures[static_cast<size_t>(index) % textures.size()];
  switch (index % 5) {
    case 0:
    case 1: {
      auto image = std::make_shared<libvint::CImage>();
      image->SetTexture(texture);
      image->SetScaleType(index % 2 == 0 ? libvint::kScaleFitXY : libvint::kScaleCenterCrop);
      return image;
    }
    case 2: {
      auto image = std::make_shared<libvint::CImage>();
      image->SetTexture(texture);
      image->SetScaleArea(8, 8, 24, 24);
      return image;
    }
    case 3: {
      auto bar = std::make_shared<libvint::CQuadMultiColor>();
      bar->AddQuad({0, 0, 40, 100}, {}, 0xFF20C040);
      bar->AddQuad({40, 0, 100, 100}, {}, 0xFF404040);
      return bar;
    }
    default: {
      std::shared_ptr<libvint::CQuad> quad = libvint::CQuad::Create();
      quad->SetColor(0xC0336699);
      return quad;
    }
  }
}

// A table screen's mix of kObjectCount objects: groups of images (plain,
// fitted, nine-patch), coloured quads and bar quads, nested two levels
// deep, some turned and translucent, over eight 32 x 32 textures.
class CMixedStage {
 public:
  explicit CMixedStage(libvint::IVideoDriver& driver) {
    constexpr int32_t kTextureCount = 8;
    for (int32_t tint = 0; tint < kTextureCount; ++tint) {
      m_textures.push_back(MakeTexture(driver, 32, tint));
    }
    m_stage->SetSize(kStageWidth, kStageHeight);
    std::shared_ptr<libvint::CDisplayObject> group;
    for (int32_t index = 0; index < kObjectCount; ++index) {
      if (index % 10 == 0) {
        group = std::make_shared<libvint::CDisplayObject>();
        group->SetPosition((index * 37) % (kStageWidth - 200), (index * 53) % (kStageHeight - 150));
        group->SetSize(200, 150);
        m_stage->AddChild(group);
      }
      std::shared_ptr<libvint::CDisplayObject> object = MakeMixedObject(index, m_textures);
      object->SetPosition((index * 13) % 150, (index * 29) % 110);
      object->SetSize(48 + index % 40, 32 + index % 30);
      if (index % 7 == 0) object->SetRotation(15.0f);
      if (index % 3 == 0) object->SetAlpha(0.8f);
      group->AddChild(object);
    }
  }

  const std::shared_ptr<libvint::CStage>& Stage() const { return m_stage; }

 private:
  std::vector<std::shared_ptr<libvint::ITexture>> m_textures;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
};

// One frame as the window core draws it.
inline void DrawFrame(libvint::CVideoDriverDirectX11& driver, libvint::CRenderSupport& support,
                      libvint::CStage& stage) {
  driver.BeginFrame(true, true, true);
  support.ResetFrame();
  stage.Lock();
  stage.Render(&support, 1.0f);
  stage.Unlock();
  support.FlushBatch();
  driver.Present();
}

// Drawing the stage of 500 mixed objects, frame after frame.
inline void BM_StageOf500MixedObjects(benchmark::State& state) {
  SBenchWindow window{kStageWidth, kStageHeight};
  auto driver = MakeBenchDriver(window);
  libvint::CRenderSupport support(driver.get());
  CMixedStage scene(*driver);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) DrawFrame(*driver, support, *scene.Stage());
  ReportFrameBudget(state, start);
  state.counters["draw_calls"] = static_cast<double>(support.GetDrawCount());
}

}  // namespace displaybench
