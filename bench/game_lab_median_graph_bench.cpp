#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/gamelab/game_lab_median_graph_ctrl.h"
#include "bench/bench_video_driver.h"
#include "libvint/display/stage.h"
#include "libvint/render/render_support.h"

// One frame of the jackpot page's median graph (900 x 150 on a 960 x 200
// stage, the software renderer), with 256 or 4,096 points: "Rebuild" gives
// it new data every frame (geometry, buffer and draw), "Draw" only draws
// the kept buffer. Items are points, so the per-point cost of the two sizes
// compares directly (the goal: at 4,096 no more than 1.2 times that at 256,
// and a 4,096-point frame under a tenth of a 33 ms frame).
namespace {

constexpr double kFrameMs = 33.0;

std::vector<float> Results(int64_t count) {
  std::vector<float> values(static_cast<size_t>(count));
  float running = 0.0f;
  for (size_t i = 0; i < values.size(); ++i) {
    running += static_cast<float>((i * 37) % 11) - 4.5f;
    values[i] = running;
  }
  return values;
}

void GraphFrame(benchmark::State& state, bool rebuild) {
  SBenchWindow window{960, 200};
  auto driver = MakeBenchDriver(window);
  libvint::CRenderSupport support(driver.get());
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(960, 200);
  auto graph = std::make_shared<CGameLabMedianGraphCtrl>();
  graph->SetPosition(30, 25);
  graph->SetSize(900, 150);
  stage->AddChild(graph);
  const std::vector<float> values = Results(state.range(0));
  graph->SetMedianValue(10.0f);
  graph->SetGraphData(values);
  const auto frame = [&] {
    driver->BeginFrame(true, true, true);
    support.ResetFrame();
    stage->Lock();
    stage->Render(&support, 1.0f);
    stage->Unlock();
    support.FlushBatch();
    // Lets the buffers a rebuild released go, as the window's frame does.
    driver->Present();
  };
  frame();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (rebuild) graph->SetGraphData(values);
    frame();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["frame_ms"] = ms;
  state.counters["share_of_33ms"] = ms / kFrameMs;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Rebuild(benchmark::State& state) { GraphFrame(state, true); }
void Draw(benchmark::State& state) { GraphFrame(state, false); }

BENCHMARK(Rebuild)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(Draw)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
