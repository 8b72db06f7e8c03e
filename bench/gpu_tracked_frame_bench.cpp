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
using platform::gpu::EBlendFactor;
using platform::gpu::ETextureFilter;
using platform::gpu::ETextureFormat;
using platform::gpu::SFloat4;
using platform::gpu::SSpriteVertex;

constexpr int32_t kWidth = 1008;
constexpr int32_t kHeight = 728;

// A lobby-like frame: a background over the window, then panels and icons
// in batches of sprites, as the render support hands them over.
class CLobbyFrame {
 public:
  CLobbyFrame()
      : m_background(
            CTexture::Create(512, 512, ETextureFormat::RGBA8, pixeltest::NoisePixels(512 * 512 * 4, 88172645u).data())),
        m_icons(CTexture::Create(256, 256, ETextureFormat::RGBA8,
                                 pixeltest::NoisePixels(256 * 256 * 4, 88172645u).data())) {}

  // `moved` shifts one small icon by a pixel.
  void Draw(CSoftwareDevice& device, bool moved) {
    device.SetProgram(CCpuProgramTable::GetInstance().Find("ShaderSprite2D"));
    device.SetBlendState({true, EBlendFactor::One, EBlendFactor::InvSrcAlpha, EBlendFactor::One,
                          EBlendFactor::InvSrcAlpha, platform::gpu::kWriteAll});
    m_vertices.clear();
    AddSprite(0, 0, kWidth, kHeight);
    Flush(device, m_background, ETextureFilter::Bilinear);
    for (int row = 0; row < 12; ++row) {
      for (int column = 0; column < 16; ++column) {
        const float x = 20.0f + column * 60.0f + (moved && row == 5 && column == 7 ? 1.0f : 0.0f);
        AddSprite(x, 40.0f + row * 55.0f, x + 40.0f, 80.0f + row * 55.0f);
      }
    }
    Flush(device, m_icons, ETextureFilter::Nearest);
  }

 private:
  void AddSprite(float x0, float y0, float x1, float y1) {
    const auto at = [](float x, float y, float u, float v) {
      return SSpriteVertex{{x / kWidth * 2.0f - 1.0f, 1.0f - y / kHeight * 2.0f, 0.0f}, {1, 1, 1, 1}, {u, v}, 0.0f};
    };
    m_vertices.insert(m_vertices.end(), {at(x0, y0, 0, 0), at(x1, y0, 1, 0), at(x1, y1, 1, 1), at(x0, y0, 0, 0),
                                         at(x1, y1, 1, 1), at(x0, y1, 0, 1)});
  }
  void Flush(CSoftwareDevice& device, const std::shared_ptr<CTexture>& texture, ETextureFilter filter) {
    device.SetTexture(0, texture);
    device.SetSampler(0, {filter});
    device.SetVertexBuffer(m_vertices.data(), m_vertices.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
    device.DrawTriangles(0, static_cast<uint32_t>(m_vertices.size()));
    m_vertices.clear();
  }

  std::shared_ptr<CTexture> m_background;
  std::shared_ptr<CTexture> m_icons;
  std::vector<SSpriteVertex> m_vertices;
};

// The same frame three ways side by side in one run: drawn whole, tracked
// with nothing changed, and tracked with one icon moved. The ratios are
// each tracked frame's time over the whole frame's.
void BM_TrackedFrameAgainstWholeRedraw(benchmark::State& state) {
  CLobbyFrame frame;
  CSoftwareDevice whole;
  CSoftwareDevice tracked;
  CSoftwareDevice moving;
  for (CSoftwareDevice* device : {&whole, &tracked, &moving}) {
    device->CreateSwapChain(kWidth, kHeight);
    device->SetBandCount(1);
  }
  for (CSoftwareDevice* device : {&tracked, &moving}) {
    device->BeginTrackedFrame();
    frame.Draw(*device, false);
    device->FinishTrackedFrame();
    device->Present();
  }
  std::chrono::duration<double> times[3]{};
  bool moved = false;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    whole.GetBackBuffer().ClearColour({0.0f, 0.0f, 0.0f, 1.0f});
    frame.Draw(whole, false);
    whole.Present();
    times[0] += std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    tracked.BeginTrackedFrame();
    frame.Draw(tracked, false);
    if (tracked.FinishTrackedFrame()) tracked.Present();
    times[1] += std::chrono::steady_clock::now() - start;
    moved = !moved;
    start = std::chrono::steady_clock::now();
    moving.BeginTrackedFrame();
    frame.Draw(moving, moved);
    if (moving.FinishTrackedFrame()) moving.Present();
    times[2] += std::chrono::steady_clock::now() - start;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["whole_ms"] = times[0].count() * 1e3 / frames;
  state.counters["unchanged_ms"] = times[1].count() * 1e3 / frames;
  state.counters["one_moved_ms"] = times[2].count() * 1e3 / frames;
  state.counters["unchanged_ratio"] = times[1].count() / times[0].count();
  state.counters["one_moved_ratio"] = times[2].count() / times[0].count();
}
BENCHMARK(BM_TrackedFrameAgainstWholeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
