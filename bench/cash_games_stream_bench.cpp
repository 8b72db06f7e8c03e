// The cash games' live numbers as the lobby follows them: a "cgupdate" /
// "pools" push for every game, given as its message text, goes through the
// data store's worker into the cash games table, whose 108714 the benchmark
// waits for; then the cash play page's list refresh: the rows rebuilt by the
// cash list provider, the list view rebound to it, laid out and drawn
// headless on the software renderer (the asset set's row template, fonts and
// pictures). For 30, 300 and 3,000 cash games: the cost of one update and
// the updates applied per second. BM_GrowthRatio times a 300-game and a
// 3,000-game update in turn in every iteration and reports their ratio.
// Goals: linear growth (3,000 games at most 12 x the 300-game cost) and a
// 300-game update under a tenth of a frame at 30 frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/selectors/lobby_games_selector_cash_games_list_data_provider.h"
#include "bench/bench_video_driver.h"
#include "foundation/object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 30;

// Counts the store's 108714 posts and lets the benchmark wait for the next.
class CPoolsPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant&) override { return Count(id); }
  bool PostToMainWindow(uint32_t id, const CTndVariant&) override { return Count(id); }
  uint64_t Seen() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
  }
  void WaitBeyond(uint64_t seen) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_seen > seen; });
  }

 private:
  bool Count(uint32_t id) {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED &&
        id != tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED)
      return true;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_seen;
    }
    m_changed.notify_all();
    return true;
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  uint64_t m_seen = 0;
};

std::string Row(int32_t id) {
  const int64_t blind = 5 + (id * 37) % 2000;
  return "[" + std::to_string(id) + ", \"Hold'em NL " + std::to_string(id) + "\", \"trad\", \"HoldEm\", \"NL\", " +
         std::to_string(blind) + ", " + std::to_string(2 * blind) + ", " + std::to_string(40 * blind) + ", " +
         std::to_string(200 * blind) + ", 6, \"\", 0]";
}

// The page's world for `games` cash games: the store, its worker, the
// provider on the asset set's configuration and a list view of the page's
// size on a stage drawn by the software renderer.
class CCashStream {
 public:
  explicit CCashStream(int32_t games) : m_games(games) {
    m_driver = MakeBenchDriver(m_window);
    m_support = std::make_unique<libvint::CRenderSupport>(m_driver.get());
    const std::string assets = platform::folders::ExecutableDirectory() + "/assets/";
    const std::vector<uint8_t> bytes = mediatest::ReadFile(assets + "lobby/cashSelector.rdf.bin");
    CTndObject definition;
    definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()));
    m_definitions = CTndVariant(definition.GetEntries());
    LoadAssets(assets);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    tndpokerlib::STndDataStoreContext context = m_harness.Context();
    context.poster = &m_poster;
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(context);
    std::string list = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [)";
    for (int32_t id = 1; id <= games; ++id) list += (id > 1 ? ", " : "") + Row(id);
    const uint64_t seen = m_poster.Seen();
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(list + "]}}"));
    m_poster.WaitBeyond(seen);
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    m_provider = std::make_shared<CLobbyGamesSelectorCashGamesListDataProvider>(services);
    m_provider->Init(m_definitions, "cashGames");
    m_provider->SetGameTypeFilter(tndpokerlib::testing::ParseJson(R"({"game": "HoldEm", "type": "NL"})"), false);
    m_stage = std::make_shared<libvint::CStage>(nullptr);
    m_stage->SetSize(m_window.width, m_window.height);
    m_list = std::dynamic_pointer_cast<libvint::CListView>(m_creator.CreateFromDefinition(
        tndpokerlib::testing::ParseJson(R"({"type": "listview", "orientation": "vertical", "layout_width": 420,
                                            "layout_height": 264})")));
    m_stage->AddChild(m_list);
  }
  ~CCashStream() {
    m_list->SetDataProvider(nullptr);
    m_stage.reset();
    libvint::TndSetAssetsManagerOverride(nullptr);
  }

  bool Ready() const { return m_list != nullptr && m_provider->GetOrientation() == 2; }

  // One push of new numbers for every game, applied and shown.
  void Update() {
    ++m_round;
    std::string push = R"({"tags": ["cgupdate", "pools"], "payLoad": [)";
    for (int32_t id = 1; id <= m_games; ++id) {
      push += id > 1 ? ", [" : "[";
      push += std::to_string(id) + ", " + std::to_string((id + m_round) % 9) + ", " + std::to_string(m_round % 3) +
              ", 0, 0]";
    }
    const uint64_t seen = m_poster.Seen();
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(push + "]}"));
    m_poster.WaitBeyond(seen);
    m_stage->Lock();
    m_provider->NotifyDataSetChanged();
    m_list->SetDataProvider(m_provider);
    m_list->SetSelection(static_cast<int32_t>(m_round % 5));
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_driver->BeginFrame(true, true, true);
    m_support->ResetFrame();
    m_stage->Render(m_support.get(), 1.0f);
    m_support->FlushBatch();
    m_stage->Unlock();
  }

 private:
  void LoadAssets(const std::string& root) {
    m_assets = std::make_unique<libvint::CAssetsManager>();
    m_assets->Initialize(m_driver.get());
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) {
      CTndVariant list = *m_definitions.GetOrAdd(kind);
      for (const TndVariantPtr& record : list.GetVector()) {
        CTndVariant* file = nullptr;
        if (!record || !record->TryGet("file", &file)) continue;
        std::string path = file->ToString().c_str();
        if (path.rfind("app:/", 0) == 0) path = root + "../" + path.substr(5);
        record->SetKey("file", path.c_str());
      }
      lists.SetKey(kind, list);
    }
    int64_t request = 0;
    if (m_assets->BeginRequest(request) != libvint::CAssetsManager::kRequestOpened) return;
    if (!m_assets->QueueAssetLists(request, lists) || !m_assets->StartLoading()) return;
    while (m_assets->IsLoading()) std::this_thread::yield();
    libvint::TndSetAssetsManagerOverride(m_assets.get());
  }

  int32_t m_games;
  int64_t m_round = 0;
  SBenchWindow m_window{900, 420};
  std::unique_ptr<libvint::CVideoDriverDirectX11> m_driver;
  std::unique_ptr<libvint::CRenderSupport> m_support;
  std::unique_ptr<libvint::CAssetsManager> m_assets;
  CTndVariant m_definitions;
  libvint::CDisplayObjectsCreator m_creator;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  CPoolsPoster m_poster;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<CLobbyGamesSelectorCashGamesListDataProvider> m_provider;
  std::shared_ptr<libvint::CStage> m_stage;
  std::shared_ptr<libvint::CListView> m_list;
};

CCashStream& StreamOf(int32_t games) {
  static std::map<int32_t, std::unique_ptr<CCashStream>> streams;
  std::unique_ptr<CCashStream>& stream = streams[games];
  if (!stream) stream = std::make_unique<CCashStream>(games);
  return *stream;
}

void BM_CashGamesUpdate(benchmark::State& state) {
  CCashStream& stream = StreamOf(static_cast<int32_t>(state.range(0)));
  if (!stream.Ready()) {
    state.SkipWithError("the asset set's cash page definition is missing: build the assets target");
    return;
  }
  const auto start = Clock::now();
  for (auto _ : state) stream.Update();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                    static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["update_ms"] = ms;
  state.counters["updates_per_s"] = 1000.0 / ms;
  state.counters["frame_share"] = ms / kFrameMs;
}
BENCHMARK(BM_CashGamesUpdate)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_GrowthRatio(benchmark::State& state) {
  CCashStream& small = StreamOf(300);
  CCashStream& large = StreamOf(3000);
  if (!small.Ready() || !large.Ready()) {
    state.SkipWithError("the asset set's cash page definition is missing: build the assets target");
    return;
  }
  double smallMs = 0;
  double largeMs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    small.Update();
    smallMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    start = Clock::now();
    large.Update();
    largeMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ms_300"] = smallMs / n;
  state.counters["ms_3000"] = largeMs / n;
  state.counters["ratio_3000_to_300"] = largeMs / std::max(smallMs, 1e-9);
  state.counters["frame_share_300"] = smallMs / n / kFrameMs;
}
BENCHMARK(BM_GrowthRatio)->Unit(benchmark::kMillisecond);

}  // namespace
