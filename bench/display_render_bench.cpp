#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/display_bench_stage.h"

BENCHMARK(displaybench::BM_StageOf500MixedObjects)->Unit(benchmark::kMillisecond);

namespace {

constexpr int32_t kTableWidth = 1024;
constexpr int32_t kTableHeight = 768;
constexpr int32_t kTableWindows = 8;
constexpr double kTableFps = 30.0;

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A table window's frame: the felt scaled over the whole window, then
// groups of images, nine-patches and quads (some turned, some translucent)
// as seats, cards and chips make them.
class CTableWindow {
 public:
  explicit CTableWindow(uint32_t bands) : m_window{kTableWidth, kTableHeight}, m_driver(MakeBenchDriver(m_window)) {
    if (bands != 0) m_driver->SetBandCount(bands);
    m_support = std::make_unique<libvint::CRenderSupport>(m_driver.get());
    for (int32_t tint = 0; tint < 8; ++tint) m_textures.push_back(displaybench::MakeTexture(*m_driver, 32, tint));
    m_stage->SetSize(kTableWidth, kTableHeight);
    auto felt = std::make_shared<libvint::CImage>();
    felt->SetTexture(displaybench::MakeTexture(*m_driver, 256, 3));
    felt->SetScaleType(libvint::kScaleFitXY);
    felt->SetSize(kTableWidth, kTableHeight);
    m_stage->AddChild(felt);
    std::shared_ptr<libvint::CDisplayObject> group;
    for (int32_t index = 0; index < displaybench::kObjectCount; ++index) {
      if (index % 10 == 0) {
        group = std::make_shared<libvint::CDisplayObject>();
        group->SetPosition((index * 37) % (kTableWidth - 200), (index * 53) % (kTableHeight - 150));
        group->SetSize(200, 150);
        m_stage->AddChild(group);
      }
      std::shared_ptr<libvint::CDisplayObject> object = displaybench::MakeMixedObject(index, m_textures);
      object->SetPosition((index * 13) % 150, (index * 29) % 110);
      object->SetSize(48 + index % 40, 32 + index % 30);
      if (index % 7 == 0) object->SetRotation(15.0f);
      if (index % 3 == 0) object->SetAlpha(0.8f);
      group->AddChild(object);
    }
  }

  void DrawFrame() { displaybench::DrawFrame(*m_driver, *m_support, *m_stage); }

 private:
  SBenchWindow m_window;
  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
  std::unique_ptr<libvint::CRenderSupport> m_support;
  std::vector<std::shared_ptr<libvint::ITexture>> m_textures;
  std::shared_ptr<libvint::CStage> m_stage = std::make_shared<libvint::CStage>(nullptr);
};

// Eight 1024 x 768 table windows each drawing a frame, per iteration; the
// argument is the band count (0: the machine's). cores_at_30fps is the
// processor time of a round (every thread, the band workers' included)
// times 30: how many cores the eight tables need at 30 frames a second.
void BM_EightTableWindowsAt30Fps(benchmark::State& state) {
  std::vector<std::unique_ptr<CTableWindow>> windows;
  for (int32_t i = 0; i < kTableWindows; ++i) {
    windows.push_back(std::make_unique<CTableWindow>(static_cast<uint32_t>(state.range(0))));
  }
  const double cpuStart = ProcessCpuMs();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const auto& window : windows) window->DrawFrame();
  }
  const auto rounds = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  const double cpuMs = (ProcessCpuMs() - cpuStart) / rounds;
  state.counters["round_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["cores_at_30fps"] = cpuMs * kTableFps / 1000.0;
}
BENCHMARK(BM_EightTableWindowsAt30Fps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
