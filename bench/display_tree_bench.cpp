#include <benchmark/benchmark.h>

#include <memory>

#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "tests/libvint/display/grid_definition.h"

namespace {

using display_test::kCellSize;

constexpr int32_t kRows = 100;
constexpr int32_t kColumns = 99;

// A stage holding the laid-out grid of 10,001 objects.
struct SGridStage {
  SGridStage() {
    display_test::RegisterGridTypes(creator);
    stage->SetSize(kColumns * kCellSize, kRows * kCellSize);
    stage->AddChild(creator.CreateFromDefinition(display_test::GridRecord(kRows, kColumns)));
    stage->RequestLayout();
    stage->UpdateLayout();
  }

  libvint::CDisplayObjectsCreator creator;
  std::shared_ptr<libvint::CStage> stage = std::make_shared<libvint::CStage>(nullptr);
};

void ForceEverywhere(libvint::CDisplayObject& object) {
  object.ForceLayout();
  for (int32_t index = 0; index < object.GetNumChildren(); ++index) {
    ForceEverywhere(*object.GetChildObjectAt(index));
  }
}

void BM_BuildTreeFromDefinition(benchmark::State& state) {
  libvint::CDisplayObjectsCreator creator;
  display_test::RegisterGridTypes(creator);
  const CTndVariant record = display_test::GridRecord(kRows, kColumns);
  for (auto _ : state) {
    benchmark::DoNotOptimize(creator.CreateFromDefinition(record));
  }
  state.SetItemsProcessed(state.iterations() * (1 + kRows + kRows * kColumns));
}
BENCHMARK(BM_BuildTreeFromDefinition)->Unit(benchmark::kMillisecond);

// A window resize: the rows are measured again, every cell is placed again.
void BM_LayoutPassAfterResize(benchmark::State& state) {
  SGridStage grid;
  int32_t extra = 0;
  for (auto _ : state) {
    extra = extra == 0 ? kCellSize : 0;
    grid.stage->SetSize(kColumns * kCellSize + extra, kRows * kCellSize);
    grid.stage->RequestLayout();
    benchmark::DoNotOptimize(grid.stage->UpdateLayout());
  }
}
BENCHMARK(BM_LayoutPassAfterResize)->Unit(benchmark::kMicrosecond);

// Every object measured and laid out again.
void BM_LayoutPassForcedEverywhere(benchmark::State& state) {
  SGridStage grid;
  for (auto _ : state) {
    ForceEverywhere(*grid.stage);
    benchmark::DoNotOptimize(grid.stage->UpdateLayout());
  }
}
BENCHMARK(BM_LayoutPassForcedEverywhere)->Unit(benchmark::kMicrosecond);

// Points spread over the grid; the walk goes from the top-most row down.
void BM_FindObjectAtPoint(benchmark::State& state) {
  SGridStage grid;
  int32_t step = 0;
  for (auto _ : state) {
    step = (step + 7919) % (kRows * kColumns);
    const libvint::SPoint point{(step % kColumns) * kCellSize + 5, (step / kColumns) * kCellSize + 5};
    benchmark::DoNotOptimize(grid.stage->FindObjectAtPoint(grid.stage.get(), point));
  }
}
BENCHMARK(BM_FindObjectAtPoint)->Unit(benchmark::kMicrosecond);

// A point over no cell: every one of the 10,001 objects is visited.
void BM_FindObjectAtPointMiss(benchmark::State& state) {
  SGridStage grid;
  const libvint::SPoint outside{kColumns * kCellSize + 1, kRows * kCellSize / 2};
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid.stage->FindObjectAtPoint(grid.stage.get(), outside));
  }
}
BENCHMARK(BM_FindObjectAtPointMiss)->Unit(benchmark::kMicrosecond);

// A frame's step over the grid's tree. Beside one another: nothing in it
// steps (an idle window), one cell of every row has a timer running, and
// every cell steps itself, so that the step walks all 10,001 objects as it
// did before subtrees with nothing to step were passed by.
class CSteppingCell : public libvint::CDisplayObject {
 public:
  CSteppingCell() { AdvanceEachFrame(); }
  void AdvanceTime(int64_t elapsedMs) override { CDisplayObject::AdvanceTime(elapsedMs); }
};

void StepGrid(benchmark::State& state, bool timerARow, bool everyCellSteps) {
  SGridStage grid;
  if (everyCellSteps) {
    grid.creator.RegisterCreator("cell", [](const CTndVariant& record) {
      auto cell = std::make_shared<CSteppingCell>();
      cell->LoadDefinition(record);
      return cell;
    });
    grid.stage->RemoveChildren(0, -1, false);
    grid.stage->AddChild(grid.creator.CreateFromDefinition(display_test::GridRecord(kRows, kColumns)));
  }
  libvint::CDisplayObject& tree = *grid.stage->GetChildObjectAt(0);
  for (int32_t row = 0; timerARow && row < tree.GetNumChildren(); ++row) {
    tree.GetChildObjectAt(row)->GetChildObjectAt(0)->SetTimer(1'000'000, true);
  }
  // The tree, not the stage: the stage's own list of timer objects is not measured.
  for (auto _ : state) tree.AdvanceTime(16);
}
void BM_StepIdleGrid(benchmark::State& state) { StepGrid(state, false, false); }
void BM_StepGridOneTimerARow(benchmark::State& state) { StepGrid(state, true, false); }
void BM_StepGridEveryCellStepping(benchmark::State& state) { StepGrid(state, false, true); }
BENCHMARK(BM_StepIdleGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepGridOneTimerARow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepGridEveryCellStepping)->Unit(benchmark::kMicrosecond);

}  // namespace
