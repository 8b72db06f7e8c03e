#include <benchmark/benchmark.h>
#include <pixman.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gpu/band_pool.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/software_device.h"

namespace {

using platform::gpu::CBandPool;
using platform::gpu::CCpuProgramTable;
using platform::gpu::CSoftwareDevice;
using platform::gpu::CTexture;
using platform::gpu::EBlendFactor;
using platform::gpu::ETextureFilter;
using platform::gpu::ETextureFormat;
using platform::gpu::SFloat4;
using platform::gpu::SSpriteVertex;

constexpr int32_t kWidth = 2048;
constexpr int32_t kHeight = 1152;
constexpr int32_t kSpriteSide = 32;
constexpr int32_t kSpriteCount = 2000;

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Premultiplied RGBA in bands of 64 columns: opaque, translucent with a
// varying alpha, and transparent, as UI images mix them.
std::vector<uint8_t> MakeImage(int32_t width, int32_t height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int band = (x / 64 + y / 64) % 3;
      const uint32_t alpha = band == 0 ? 255 : band == 1 ? static_cast<uint32_t>((x * 7 + y * 3) % 256) : 0;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>((x * 5 % 256) * alpha / 255);
      p[1] = static_cast<uint8_t>((y * 3 % 256) * alpha / 255);
      p[2] = static_cast<uint8_t>(((x + y) % 256) * alpha / 255);
      p[3] = static_cast<uint8_t>(alpha);
    }
  }
  return pixels;
}

// Sprite positions, the same for both sides.
std::vector<std::pair<int32_t, int32_t>> SpritePositions() {
  std::vector<std::pair<int32_t, int32_t>> positions;
  uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < kSpriteCount; ++i) {
    positions.emplace_back(static_cast<int32_t>(next() % (kWidth - kSpriteSide)),
                           static_cast<int32_t>(next() % (kHeight - kSpriteSide)));
  }
  return positions;
}

void AddQuad(std::vector<SSpriteVertex>* out, float x0, float y0, float x1, float y1) {
  const auto clipX = [](float x) { return x / kWidth * 2.0f - 1.0f; };
  const auto clipY = [](float y) { return 1.0f - y / kHeight * 2.0f; };
  const SFloat4 white{1, 1, 1, 1};
  const SSpriteVertex tl{{clipX(x0), clipY(y0), 0}, white, {0, 0}, 0};
  const SSpriteVertex tr{{clipX(x1), clipY(y0), 0}, white, {1, 0}, 0};
  const SSpriteVertex br{{clipX(x1), clipY(y1), 0}, white, {1, 1}, 0};
  const SSpriteVertex bl{{clipX(x0), clipY(y1), 0}, white, {0, 1}, 0};
  out->insert(out->end(), {tl, tr, br, tl, br, bl});
}

// The device drawing premultiplied textures OVER its back buffer, on one
// thread (as pixman does) unless given more bands.
class CRasterScene {
 public:
  CRasterScene(int32_t textureWidth, int32_t textureHeight, ETextureFilter filter, uint32_t bands = 1) {
    m_device.SetBandCount(bands);
    m_device.CreateSwapChain(kWidth, kHeight);
    m_device.GetBackBuffer().ClearColour({0.2f, 0.3f, 0.4f, 1.0f});
    const std::vector<uint8_t> pixels = MakeImage(textureWidth, textureHeight);
    m_device.SetTexture(0, CTexture::Create(textureWidth, textureHeight, ETextureFormat::RGBA8, pixels.data()));
    m_device.SetSampler(0, {filter});
    m_device.SetProgram(CCpuProgramTable::GetInstance().Find("ShaderSprite2D"));
    m_device.SetBlendState({true, EBlendFactor::One, EBlendFactor::InvSrcAlpha, EBlendFactor::One,
                            EBlendFactor::InvSrcAlpha, platform::gpu::kWriteAll});
  }

  void Draw(const std::vector<SSpriteVertex>& vertices) {
    m_device.SetVertexBuffer(vertices.data(), vertices.size() * sizeof(SSpriteVertex), sizeof(SSpriteVertex));
    m_device.DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
  }

  const uint8_t* Pixels() { return m_device.GetBackBuffer().GetColourBytes().data(); }

 private:
  CSoftwareDevice m_device;
};

// pixman images over the same bytes: R, G, B, A in memory is a8b8g8r8 on little-endian.
class CPixmanScene {
 public:
  CPixmanScene(int32_t sourceWidth, int32_t sourceHeight)
      : m_target(static_cast<size_t>(kWidth) * kHeight, 0xff664d33u),
        m_sourcePixels(MakeImage(sourceWidth, sourceHeight)) {
    m_destination = pixman_image_create_bits(PIXMAN_a8b8g8r8, kWidth, kHeight, m_target.data(), kWidth * 4);
    m_source = pixman_image_create_bits(PIXMAN_a8b8g8r8, sourceWidth, sourceHeight,
                                        reinterpret_cast<uint32_t*>(m_sourcePixels.data()), sourceWidth * 4);
  }
  ~CPixmanScene() {
    pixman_image_unref(m_source);
    pixman_image_unref(m_destination);
  }

  // Scales the source onto the whole target with bilinear filtering.
  void ScaleToTarget(int32_t sourceWidth) {
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(sourceWidth) / kWidth),
                                pixman_double_to_fixed(static_cast<double>(sourceWidth) / kWidth));
    pixman_image_set_transform(m_source, &transform);
    pixman_image_set_filter(m_source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(m_source, PIXMAN_REPEAT_PAD);
  }

  void Over(int32_t x, int32_t y, int32_t width, int32_t height) {
    pixman_image_composite32(PIXMAN_OP_OVER, m_source, nullptr, m_destination, 0, 0, 0, 0, x, y, width, height);
  }

  const uint32_t* Pixels() const { return m_target.data(); }

 private:
  std::vector<uint32_t> m_target;
  std::vector<uint8_t> m_sourcePixels;
  pixman_image_t* m_destination = nullptr;
  pixman_image_t* m_source = nullptr;
};

void RasterFullScreenQuad(benchmark::State& state) {
  CRasterScene scene(kWidth, kHeight, ETextureFilter::Bilinear);
  std::vector<SSpriteVertex> quad;
  AddQuad(&quad, 0, 0, kWidth, kHeight);
  for (auto _ : state) {
    scene.Draw(quad);
    benchmark::DoNotOptimize(scene.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(RasterFullScreenQuad)->Unit(benchmark::kMillisecond);

void PixmanFullScreenQuad(benchmark::State& state) {
  CPixmanScene scene(kWidth, kHeight);
  for (auto _ : state) {
    scene.Over(0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(scene.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(PixmanFullScreenQuad)->Unit(benchmark::kMillisecond);

void RasterSprites(benchmark::State& state) {
  CRasterScene scene(kSpriteSide, kSpriteSide, ETextureFilter::Bilinear);
  std::vector<SSpriteVertex> sprites;
  for (const auto& [x, y] : SpritePositions()) {
    AddQuad(&sprites, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kSpriteSide),
            static_cast<float>(y + kSpriteSide));
  }
  for (auto _ : state) {
    scene.Draw(sprites);
    benchmark::DoNotOptimize(scene.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kSpriteCount);
}
BENCHMARK(RasterSprites)->Unit(benchmark::kMillisecond);

// The same sprites in horizontal bands on the argument's number of threads;
// compare /4 with /1 for the banded frame's speed-up.
void RasterSpritesInBands(benchmark::State& state) {
  CRasterScene scene(kSpriteSide, kSpriteSide, ETextureFilter::Bilinear, static_cast<uint32_t>(state.range(0)));
  std::vector<SSpriteVertex> sprites;
  for (const auto& [x, y] : SpritePositions()) {
    AddQuad(&sprites, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kSpriteSide),
            static_cast<float>(y + kSpriteSide));
  }
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    scene.Draw(sprites);
    benchmark::DoNotOptimize(scene.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kSpriteCount);
  // The processor time of every thread: beside the wall time, what the
  // bands cost in all, whatever else the machine runs.
  state.counters["cpu_ms_all_threads"] =
      (ProcessCpuMs() - cpuStart) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(RasterSpritesInBands)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// The same frame on one band, on two and on four, one after the other in
// each round, so that every side sees the same machine: the medians of
// their frame times, each over one band's (two_ratio, four_ratio), and the
// processor time of every thread per frame, each over one band's
// (two_cpu_ratio, four_cpu_ratio).
void RasterSpritesBandRatio(benchmark::State& state) {
  constexpr uint32_t kBandCounts[] = {1, 2, 4};
  std::vector<std::unique_ptr<CRasterScene>> scenes;
  for (const uint32_t bands : kBandCounts) {
    scenes.push_back(std::make_unique<CRasterScene>(kSpriteSide, kSpriteSide, ETextureFilter::Bilinear, bands));
  }
  std::vector<SSpriteVertex> sprites;
  for (const auto& [x, y] : SpritePositions()) {
    AddQuad(&sprites, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + kSpriteSide),
            static_cast<float>(y + kSpriteSide));
  }
  std::vector<std::vector<double>> ms(std::size(kBandCounts));
  std::vector<double> cpuMs(std::size(kBandCounts), 0.0);
  for (auto _ : state) {
    for (size_t i = 0; i < scenes.size(); ++i) {
      const double cpuStart = ProcessCpuMs();
      const auto start = std::chrono::steady_clock::now();
      scenes[i]->Draw(sprites);
      benchmark::DoNotOptimize(scenes[i]->Pixels());
      ms[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      cpuMs[i] += ProcessCpuMs() - cpuStart;
    }
  }
  const auto rounds = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  static const char* const kNames[] = {"one", "two", "four"};
  for (size_t i = 0; i < scenes.size(); ++i) {
    const std::string name = kNames[i];
    state.counters[name + "_ms"] = Median(ms[i]);
    state.counters[name + "_cpu_ms"] = cpuMs[i] / rounds;
    if (i == 0) continue;
    state.counters[name + "_ratio"] = Median(ms[i]) / Median(ms[0]);
    state.counters[name + "_cpu_ratio"] = cpuMs[i] / cpuMs[0];
  }
}
BENCHMARK(RasterSpritesBandRatio)->Unit(benchmark::kMillisecond)->UseRealTime();

// How late the four parts of a job on the band pool start after it is
// posted: the medians over the rounds of the earliest start (the posting
// thread's own), the second, third and fourth, in microseconds. Each part
// works 250 us; the argument is the pause between jobs in microseconds (0:
// one after the other, as a frame's draws; 2000: workers that have gone to
// sleep, as between frames).
void BandPoolStartDelay(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto pause = std::chrono::microseconds(state.range(0));
  std::vector<std::vector<double>> delays(4);
  for (auto _ : state) {
    if (pause.count() > 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
    Clock::time_point starts[4];
    const Clock::time_point posted = Clock::now();
    CBandPool::GetInstance().Run(4, [&](uint32_t index) {
      starts[index] = Clock::now();
      while (Clock::now() - starts[index] < std::chrono::microseconds(250)) {
      }
    });
    std::sort(std::begin(starts), std::end(starts));
    for (size_t k = 0; k < 4; ++k) {
      delays[k].push_back(std::chrono::duration<double, std::micro>(starts[k] - posted).count());
    }
  }
  static const char* const kNames[] = {"first_us", "second_us", "third_us", "fourth_us"};
  for (size_t k = 0; k < 4; ++k) state.counters[kNames[k]] = Median(delays[k]);
}
BENCHMARK(BandPoolStartDelay)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PixmanSprites(benchmark::State& state) {
  CPixmanScene scene(kSpriteSide, kSpriteSide);
  const std::vector<std::pair<int32_t, int32_t>> positions = SpritePositions();
  for (auto _ : state) {
    for (const auto& [x, y] : positions) scene.Over(x, y, kSpriteSide, kSpriteSide);
    benchmark::DoNotOptimize(scene.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kSpriteCount);
}
BENCHMARK(PixmanSprites)->Unit(benchmark::kMillisecond);

// A half-size image scaled up to the whole target with bilinear filtering.
void RasterScaledQuad(benchmark::State& state) {
  CRasterScene scene(kWidth / 2, kHeight / 2, ETextureFilter::Bilinear);
  std::vector<SSpriteVertex> quad;
  AddQuad(&quad, 0, 0, kWidth, kHeight);
  for (auto _ : state) {
    scene.Draw(quad);
    benchmark::DoNotOptimize(scene.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(RasterScaledQuad)->Unit(benchmark::kMillisecond);

void PixmanScaledQuad(benchmark::State& state) {
  CPixmanScene scene(kWidth / 2, kHeight / 2);
  scene.ScaleToTarget(kWidth / 2);
  for (auto _ : state) {
    scene.Over(0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(scene.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(PixmanScaledQuad)->Unit(benchmark::kMillisecond);

}  // namespace
