// The multi-window tiling manager on the headless window system: tiling a
// monitor's 6, 24 and 96 windows (the manager's computation and the window
// changes it makes), beside the floor of any tiler, the same windows moved
// and sized directly; and saving and loading 64 grids of 36 cells each
// through "cache:/tiling.dat", beside the same record written and read by
// the variant alone. Goal: the cost per window at 96 at most 1.5 times the
// cost at 6.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "libvint/parts/engine_parts.h"
#include "tests/support/fake_home.h"
#include "tests/tndpokerlib/tiling/tiling_fixture.h"

namespace {

const char* kFile = "cache:/tiling_bench.dat";

// "cache:" in a fresh home of the program's own.
void UseFakeHome() {
  static const CFakeHome home;
  static const bool named = [] {
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("TilingBench");
    return true;
  }();
  (void)named;
}

// The tiling test's engine with `count` ready windows on the primary monitor.
class CTilingBench : public tilingtest::CTilingTest {
 public:
  void TestBody() override {}
  bool Start(int64_t count) {
    SetUp();
    if (::testing::Test::HasFailure()) return false;
    CTilingTest::Start();
    for (int64_t i = 0; i < count; ++i) m_ids.push_back(Open({640, 360}, {100, 100}));
    return !::testing::Test::HasFailure();
  }
  void Stop() { TearDown(); }
  bool Tile(tndpokerlib::STndTilingGridSize grid) { return m_manager->TileGameModules(m_ids[0], grid, 1, false); }
  libvint::IWindow* Window(size_t i) { return WindowOf(m_ids[i]); }
  void Deliver() { Settle(); }

  std::vector<int64_t> m_ids;
};

// One engine at a time for the program; the home is a fresh tree.
CTilingBench* Bench(int64_t count) {
  UseFakeHome();
  static const bool registered = (libvint::RegisterEngineParts(), true);
  (void)registered;
  auto* bench = new CTilingBench();
  if (!bench->Start(count)) return nullptr;
  return bench;
}

void SetPerWindow(benchmark::State& state, int64_t count) {
  state.counters["per_window"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TileMonitor(benchmark::State& state) {
  const int64_t count = state.range(0);
  CTilingBench* bench = Bench(count);
  if (bench == nullptr) {
    state.SkipWithError("the engine did not start");
    return;
  }
  int32_t columns = 1;
  while (columns * columns < count) ++columns;
  bool flip = false;
  for (auto _ : state) {
    // Two grids in turn, so that every round moves every window.
    flip = !flip;
    const tndpokerlib::STndTilingGridSize grid = flip ? tndpokerlib::STndTilingGridSize{columns, columns}
                                                      : tndpokerlib::STndTilingGridSize{columns + 1, columns};
    benchmark::DoNotOptimize(bench->Tile(grid));
    state.PauseTiming();
    bench->Deliver();
    state.ResumeTiming();
  }
  SetPerWindow(state, count);
  bench->Stop();
  delete bench;
}
BENCHMARK(BM_TileMonitor)->Arg(6)->Arg(24)->Arg(96)->Unit(benchmark::kMicrosecond);

void BM_MoveWindowsDirectly(benchmark::State& state) {
  const int64_t count = state.range(0);
  CTilingBench* bench = Bench(count);
  if (bench == nullptr) {
    state.SkipWithError("the engine did not start");
    return;
  }
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    for (size_t i = 0; i < bench->m_ids.size(); ++i) {
      libvint::IWindow* window = bench->Window(i);
      window->BringToFront(false);
      window->SetOuterSize(flip ? 640 : 660, 360);
      window->SetPosition(static_cast<int32_t>(i % 10) * 100 + (flip ? 0 : 10), static_cast<int32_t>(i / 10) * 60);
    }
    state.PauseTiming();
    bench->Deliver();
    state.ResumeTiming();
  }
  SetPerWindow(state, count);
  bench->Stop();
  delete bench;
}
BENCHMARK(BM_MoveWindowsDirectly)->Arg(6)->Arg(24)->Arg(96)->Unit(benchmark::kMicrosecond);

tndpokerlib::TTileGridMap SixtyFourGrids() {
  tndpokerlib::TTileGridMap grids;
  for (int32_t i = 0; i < 64; ++i) {
    auto grid = std::make_unique<tndpokerlib::STileGrid>();
    grid->columns = 6;
    grid->rows = 6;
    grid->targetWidth = 320;
    grid->targetHeight = 180;
    grid->saveUserWindowData = true;
    grid->derived = false;
    for (int32_t c = 0; c < 36; ++c) grid->cells.push_back({c * 10, c * 5, 320, 180});
    grids[{static_cast<uint64_t>(i % 4), i / 4, {i * 100, 0, i * 100 + 1920, 1040}}] = std::move(grid);
  }
  return grids;
}

void BM_SaveAndLoad64Grids(benchmark::State& state) {
  UseFakeHome();
  const tndpokerlib::TTileGridMap grids = SixtyFourGrids();
  for (auto _ : state) {
    if (!tndpokerlib::TndWriteTilingGrids(grids).Serialize(kFile)) state.SkipWithError("no cache folder");
    CTndVariant root;
    root.Deserialize(kFile);
    tndpokerlib::TTileGridMap loaded;
    benchmark::DoNotOptimize(tndpokerlib::TndReadTilingGrids(root, loaded));
  }
}
BENCHMARK(BM_SaveAndLoad64Grids)->Unit(benchmark::kMicrosecond);

void BM_SameRecordByTheVariantAlone(benchmark::State& state) {
  UseFakeHome();
  const CTndVariant record = tndpokerlib::TndWriteTilingGrids(SixtyFourGrids());
  for (auto _ : state) {
    if (!record.Serialize(kFile)) state.SkipWithError("no cache folder");
    CTndVariant root;
    benchmark::DoNotOptimize(root.Deserialize(kFile));
  }
}
BENCHMARK(BM_SameRecordByTheVariantAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
