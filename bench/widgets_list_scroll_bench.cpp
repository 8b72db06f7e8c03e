#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace {

using libvint::CListView;

constexpr int32_t kRowHeight = 40;

// Lobby-like rows: ids, 40-pixel item views, counting the views it makes;
// with an index of its ids when asked, as a lobby provider keeps one.
class CRows : public libvint::CTndListDataProviderBase {
 public:
  CRows(int32_t count, bool indexed) : m_indexed(indexed) {
    m_ids.reserve(static_cast<size_t>(count));
    for (int32_t row = 0; row < count; ++row) SetId(row, row);
  }
  void SetId(int32_t position, int32_t id) {
    if (static_cast<size_t>(position) == m_ids.size()) m_ids.push_back(id);
    m_positions.erase(m_ids[static_cast<size_t>(position)]);
    m_ids[static_cast<size_t>(position)] = id;
    m_positions[id] = position;
  }
  int32_t FindItemIdPosition(int32_t itemId) override {
    if (!m_indexed) return kPositionUnknown;
    const auto found = m_positions.find(itemId);
    return found == m_positions.end() ? -1 : found->second;
  }
  int32_t GetCount() override { return static_cast<int32_t>(m_ids.size()); }
  int32_t GetItemId(int32_t position) override {
    return position >= 0 && position < GetCount() ? m_ids[static_cast<size_t>(position)] : position;
  }
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override {
    if (position < 0 || position >= GetCount()) return nullptr;
    if (convertView) return convertView;
    ++m_created;
    auto view = std::make_shared<libvint::CDisplayObject>();
    view->GetLayoutParams()->m_layoutWidth = libvint::kLayoutMatchParent;
    view->GetLayoutParams()->m_layoutHeight = kRowHeight;
    return view;
  }
  std::vector<int32_t> m_ids;
  std::unordered_map<int32_t, int32_t> m_positions;
  bool m_indexed;
  int64_t m_created = 0;
};

int32_t Exactly(int32_t size) { return libvint::MeasureSpec::MakeMeasureSpec(size, libvint::MeasureSpec::EXACTLY); }

// A 400 x 600 list over the rows on a locked stage, laid out once.
class CListBench {
 public:
  explicit CListBench(int32_t rows, bool indexed = false)
      : m_stage(std::make_shared<libvint::CStage>(nullptr)), m_rows(std::make_shared<CRows>(rows, indexed)) {
    m_stage->SetSize(1920, 1080);
    m_stage->Lock();
    m_list = CListView::Create();
    m_stage->AddChild(m_list);
    m_list->SetDataProvider(m_rows);
    Layout();
  }
  ~CListBench() {
    m_stage->RemoveChildren(0, -1);
    m_stage->Unlock();
  }
  void Layout() {
    m_list->ForceLayout();
    m_list->Measure(Exactly(400), Exactly(600));
    m_list->Layout(0, 0, 400, 600);
  }
  bool AtEnd() const { return m_list->GetFirstShownPosition() + m_list->GetNumChildren() >= m_list->GetCount(); }

  std::shared_ptr<libvint::CStage> m_stage;
  std::shared_ptr<CRows> m_rows;
  std::shared_ptr<CListView> m_list;
};

// One scroll step per iteration, turning at either end; the stage's frame
// work (heap trim) runs every 16 steps, as frames would.
void RunScrollSteps(benchmark::State& state, int32_t step) {
  CListBench bench(static_cast<int32_t>(state.range(0)));
  int32_t direction = -1;
  for (int warm = 0; warm < 64; ++warm) bench.m_list->ScrollItemsBy(-step, false, true);
  const int64_t createdAfterWarmUp = bench.m_rows->m_created;
  int64_t steps = 0;
  for (auto _ : state) {
    bench.m_list->ScrollItemsBy(direction * step, false, true);
    if (direction < 0 && bench.AtEnd()) direction = 1;
    if (direction > 0 && bench.m_list->GetFirstShownPosition() == 0) direction = -1;
    if ((++steps & 15) == 0) bench.m_stage->AdvanceTime(16);
  }
  state.counters["views_created_after_warmup"] = static_cast<double>(bench.m_rows->m_created - createdAfterWarmUp);
}

void BM_ListWheelStep(benchmark::State& state) { RunScrollSteps(state, kRowHeight); }
void BM_ListDragPixelStep(benchmark::State& state) { RunScrollSteps(state, 1); }

// A scroll-bar drag from the start to the middle and back: one jump each way.
void BM_ListJumpToMiddleAndBack(benchmark::State& state) {
  CListBench bench(static_cast<int32_t>(state.range(0)));
  const int64_t created = bench.m_rows->m_created;
  const int64_t middle = static_cast<int64_t>(state.range(0)) / 2 * kRowHeight;
  for (auto _ : state) {
    bench.m_list->ScrollItemsBy(static_cast<int32_t>(-middle), false, true);
    bench.m_list->ScrollItemsBy(static_cast<int32_t>(middle), false, true);
  }
  state.counters["views_created"] = static_cast<double>(bench.m_rows->m_created - created);
}

// A change notice and the layout pass that follows, with the selected row's
// id found next to its old place or missing: the list searches the rows
// (visiting every one within its time budget) or asks the provider's index.
void RunDataChange(benchmark::State& state, bool idMissing, bool indexed) {
  CListBench bench(static_cast<int32_t>(state.range(0)), indexed);
  const int32_t middle = static_cast<int32_t>(state.range(0)) / 2;
  bench.m_list->SetSelection(middle);
  bench.Layout();
  for (auto _ : state) {
    state.PauseTiming();
    bench.m_list->SetSelection(middle);
    bench.Layout();
    bench.m_rows->SetId(middle, idMissing ? -1 : middle);
    state.ResumeTiming();
    bench.m_rows->NotifyDataSetChanged();
    bench.Layout();
    state.PauseTiming();
    bench.m_rows->SetId(middle, middle);
    state.ResumeTiming();
  }
}

void BM_ListDataChangeIdFound(benchmark::State& state) { RunDataChange(state, false, false); }
void BM_ListDataChangeIdMissing(benchmark::State& state) { RunDataChange(state, true, false); }
void BM_ListDataChangeIdMissingIndexed(benchmark::State& state) { RunDataChange(state, true, true); }

BENCHMARK(BM_ListWheelStep)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ListDragPixelStep)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ListJumpToMiddleAndBack)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ListDataChangeIdFound)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ListDataChangeIdMissing)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ListDataChangeIdMissingIndexed)->Arg(10000)->Arg(100000);

}  // namespace
