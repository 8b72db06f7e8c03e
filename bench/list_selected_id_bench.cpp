#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/selectors/lobby_games_selector_games_list_data_provider.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/item_id_index.h"
#include "libvint/widgets/list_view.h"

// A change of a lobby games list whose selected game is gone from the new
// rows: the list either asks the provider's index of ids where the game is
// now, or (the provider leaving it to the list) searches every row for it.
// Each size runs both ways; their ratio is the index's gain. The rows are
// the real games provider's, with plain 40-pixel views.
namespace {

using libvint::CListView;

constexpr int32_t kRowHeight = 40;
constexpr int32_t kMissingId = -5;

class CGames : public CLobbyGamesSelectorGamesListDataProvider {
 public:
  CGames(bool indexed, int32_t count) : m_indexed(indexed) {
    for (int32_t row = 0; row < count; ++row) {
      auto game = std::make_shared<CTndVariant>(TndVariantMap{});
      game->SetKey("id", row);
      m_all.push_back(game);
    }
    m_oneGone = m_all;
    auto gone = std::make_shared<CTndVariant>(TndVariantMap{});
    gone->SetKey("id", kMissingId);
    m_oneGone[static_cast<size_t>(count / 2)] = gone;
  }
  // Every game, or the middle one replaced by a game the list never selected.
  void Give(bool middleGone) { SetRows(middleGone ? m_oneGone : m_all); }
  int32_t FindItemIdPosition(int32_t itemId) override {
    return m_indexed ? CLobbyGamesSelectorGamesListDataProvider::FindItemIdPosition(itemId) : kPositionUnknown;
  }
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override {
    if (position < 0 || position >= GetCount()) return nullptr;
    if (convertView) return convertView;
    auto view = std::make_shared<libvint::CDisplayObject>();
    view->GetLayoutParams()->m_layoutWidth = libvint::kLayoutMatchParent;
    view->GetLayoutParams()->m_layoutHeight = kRowHeight;
    return view;
  }

 private:
  bool m_indexed;
  std::vector<TndVariantPtr> m_all;
  std::vector<TndVariantPtr> m_oneGone;
};

int32_t Exactly(int32_t size) { return libvint::MeasureSpec::MakeMeasureSpec(size, libvint::MeasureSpec::EXACTLY); }

void Layout(CListView& list) {
  list.ForceLayout();
  list.Measure(Exactly(400), Exactly(600));
  list.Layout(0, 0, 400, 600);
}

// The change notice and the layout pass that follows it; the selection is
// put back and the rows set outside the timing (a fixed number of times:
// setting 100k rows takes far longer than the change measured).
void RunSelectedIdMissing(benchmark::State& state, bool indexed) {
  const auto count = static_cast<int32_t>(state.range(0));
  const int32_t middle = count / 2;
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(1920, 1080);
  stage->Lock();
  auto games = std::make_shared<CGames>(indexed, count);
  games->Give(false);
  std::shared_ptr<CListView> list = CListView::Create();
  stage->AddChild(list);
  list->SetDataProvider(games);
  Layout(*list);
  for (auto _ : state) {
    state.PauseTiming();
    games->Give(false);
    games->NotifyDataSetChanged();
    list->SetSelection(middle);
    Layout(*list);
    games->Give(true);
    state.ResumeTiming();
    games->NotifyDataSetChanged();
    Layout(*list);
  }
  stage->RemoveChildren(0, -1);
  stage->Unlock();
}

void BM_SelectedIdMissingIndexed(benchmark::State& state) { RunSelectedIdMissing(state, true); }
void BM_SelectedIdMissingSearched(benchmark::State& state) { RunSelectedIdMissing(state, false); }

// What keeping the index costs: a provider rebuilds it with every new set
// of rows (the games provider) or publication (the tournament list).
void BM_IdIndexRebuild(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  libvint::CItemIdIndex index;
  for (auto _ : state) {
    index.Rebuild(count, [](int32_t position) { return position * 7 + 3; });
    benchmark::DoNotOptimize(index.Find(count / 2));
  }
}

BENCHMARK(BM_SelectedIdMissingIndexed)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(300);
BENCHMARK(BM_SelectedIdMissingSearched)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(300);
BENCHMARK(BM_IdIndexRebuild)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
