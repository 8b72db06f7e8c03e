// The tournament list's rebuild on 1,000, 10,000 and 20,000 tournaments
// (made from the real-shaped samples of tests/data and applied to the real
// tournaments and tickets tables), reported per record so that the sizes
// compare: the query, each sort column (beside its peer, std::stable_sort
// with a comparison that reads the records' maps each time), a
// representative dynamic filter and a whole rebuild to publication; with
// each sort, its comparisons and radix moves per record (the part of its cost
// that grows with n: log n for the merged runs, flat for the radix). Then,
// with rebuilds of 10,000 running back to back while a render thread draws
// frames at 30 per second under the same stage lock: the publication's hold
// of the lock and the render thread's longest wait for it, both as a
// fraction of one frame; and the time StopWorker takes during a sort.
// Goals: per-record cost at 10,000 at most 1.5 x that at 1,000; lock hold
// and render wait below one frame (ratio < 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "app/selectors/lobby_mtt_list_owner.h"
#include "app/selectors/lobby_mtt_list_sort.h"
#include "foundation/record_members.h"
#include "libvint/display/stage.h"
#include "platform/clock.h"
#include "tests/app/selectors/mtt_list_test_data.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace {

using tndpokerlib::testing::ParseJson;

constexpr double kFrameSeconds = 1.0 / 30;

double Seconds() { return static_cast<double>(platform::clock::MonotonicNs()) / 1e9; }

class CStore : public tndpokerlib::ITndPokerAppDB {
 public:
  explicit CStore(int32_t count) : m_tournaments(nullptr, nullptr, "brandA"), m_tickets(nullptr) {
    mtttest::LoadTournaments(m_tournaments, count, platform::clock::WallUnixSeconds());
    const std::string expires = std::to_string(platform::clock::WallUnixSeconds() + 86400);
    m_tickets.ApplyTickets(ParseJson(R"({"tourtickets": [[1, "T", )" + expires +
                                     R"(, 2200, {"trnids": [], "tags": ["bounty"]}, "active", 1], [2, "S", )" +
                                     expires + R"(, 1000, {"trnids": [], "tags": ["satellite"]}, "active", 1]]})"),
                           false);
  }
  bool QueryTable(const char* guid, void** out) override {
    const std::string id(guid);
    if (id == tndpokerlib::kTournamentsDataTableGuid)
      *out = static_cast<tndpokerlib::ITndPokerDBTournamentsDataTable*>(&m_tournaments);
    else if (id == tndpokerlib::kTournamentTicketsTableGuid)
      *out = static_cast<tndpokerlib::ITndPokerDBTournamentTicketsTable*>(&m_tickets);
    else
      return false;
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return ""; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  tndpokerlib::CTndPokerDBTournamentsDataTable m_tournaments;
  tndpokerlib::CTndPokerDBTournamentTicketsTable m_tickets;
};

CStore& StoreOf(int32_t count) {
  static std::map<int32_t, std::unique_ptr<CStore>> stores;
  std::unique_ptr<CStore>& store = stores[count];
  if (!store) store = std::make_unique<CStore>(count);
  return *store;
}

// A stage that times how long the list's worker holds its lock at each
// publication, and how long the render thread waits for it.
class CTimedStage : public libvint::CStage {
 public:
  CTimedStage() : CStage(nullptr) {}
  void Lock() override {
    const double asked = Seconds();
    CStage::Lock();
    if (m_depth++ != 0) return;
    m_lockedAt = Seconds();
    if (std::this_thread::get_id() == m_renderThread) m_longestWait = std::max(m_longestWait, m_lockedAt - asked);
  }
  void Unlock() override {
    if (--m_depth == 0 && std::this_thread::get_id() != m_renderThread)
      m_longestHold = std::max(m_longestHold, Seconds() - m_lockedAt);
    CStage::Unlock();
  }

  std::thread::id m_renderThread;
  // Written under the lock; read once the threads are done.
  double m_longestWait = 0;
  double m_longestHold = 0;

 private:
  int32_t m_depth = 0;
  double m_lockedAt = 0;
};

class COwner : public ILobbyMttListOwner {
 public:
  std::shared_ptr<libvint::CDisplayObject> GetListStage() override { return m_stage; }
  bool IsListShown() override { return true; }
  std::shared_ptr<libvint::CDisplayObject> m_stage;
};

// Counts the publications, which the worker announces with its notification.
class CCountingProvider : public CLobbyGamesSelectorMttListDataProvider {
 public:
  using CLobbyGamesSelectorMttListDataProvider::CLobbyGamesSelectorMttListDataProvider;
  void NotifyDataSetChanged() override {
    CLobbyGamesSelectorMttListDataProvider::NotifyDataSetChanged();
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_published;
    m_changed.notify_all();
  }
  void WaitForPublications(int64_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_published >= count; });
  }
  int64_t Published() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_published;
  }
  // Signalled at the first look of the next sort at its stop flag.
  void ArmSortSignal() { m_armed = true; }
  void WaitForSort() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_inSort; });
    m_inSort = false;
  }

 protected:
  void OnSortCheckpoint() override {
    if (!m_armed.exchange(false)) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inSort = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int64_t m_published = 0;
  bool m_inSort = false;
  std::atomic<bool> m_armed{false};
};

std::shared_ptr<CCountingProvider> MakeProvider(CStore& store, COwner& owner) {
  STalmirSelectorServices services;
  services.store = &store;
  auto provider = std::make_shared<CCountingProvider>(&owner, services);
  const char* row = R"({"type": "framelayout", "layout_width": 10, "layout_height": 10})";
  const std::string definition = std::string(R"({"mttDataProviderConfig": {"maxPinnedMtt": 3},
      "mttDataProviderItemLandscape": )") +
                                 row + R"(, "mttDataProviderExpandedItemLandscape": )" + row +
                                 R"(, "mttDataProviderItemPortrait": )" + row +
                                 R"(, "mttDataProviderExpandedItemPortrait": )" + row + "}";
  provider->Init(ParseJson(definition), "mtt");
  return provider;
}

void PerRecord(benchmark::State& state) {
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using TRows = CLobbyGamesSelectorMttListDataProvider::TRows;

TRows Query(CStore& store) {
  TRows rows;
  TRows pinned;
  store.m_tournaments.GetTournamentLists(CTndVariant(TndVariantMap()), rows, pinned);
  return rows;
}

void BM_Query(benchmark::State& state) {
  CStore& store = StoreOf(static_cast<int32_t>(state.range(0)));
  CTndVariant query;
  query.SetKey("__tagPinned", true);
  for (auto _ : state) {
    TRows rows;
    TRows pinned;
    store.m_tournaments.GetTournamentLists(query, rows, pinned);
    benchmark::DoNotOptimize(rows.data());
  }
  PerRecord(state);
}
BENCHMARK(BM_Query)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Each sort starts from a fresh copy of the query's rows, made and freed outside the timing.
void BM_SortColumn(benchmark::State& state) {
  CStore& store = StoreOf(static_cast<int32_t>(state.range(0)));
  const TRows rows = Query(store);
  const int32_t column = static_cast<int32_t>(state.range(1));
  const bool ascending = state.range(2) != 0;
  const std::atomic<bool> abort{false};
  const int64_t now = platform::clock::WallUnixSeconds();
  // The sort's steps (comparisons and radix moves) come in groups between
  // two checkpoints: their count per record is what grows as log n.
  int64_t groups = 0;
  const std::function<void()> checkpoint = [&groups] { ++groups; };
  TRows copy;
  for (auto _ : state) {
    // The last copy is freed outside the timing too.
    state.PauseTiming();
    copy = rows;
    state.ResumeTiming();
    CLobbyMttListSort::Sort(copy, column, ascending, now, abort, checkpoint);
    benchmark::DoNotOptimize(copy.data());
  }
  PerRecord(state);
  state.counters["steps_per_record"] = static_cast<double>(groups * CLobbyMttListSort::kComparisonsPerCheck) /
                                       static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortColumn)
    ->ArgsProduct({{1000, 10000, 20000}, {0, 1, 2, 3, 4, 5}, {1}})
    ->Args({10000, 5, 0})
    ->Unit(benchmark::kMicrosecond);

// The peer of column 0: std::stable_sort whose comparison reads the maps,
// converts and tests the tournament's progress on every call.
void BM_SortColumn0Peer(benchmark::State& state) {
  CStore& store = StoreOf(static_cast<int32_t>(state.range(0)));
  const TRows rows = Query(store);
  const int64_t now = platform::clock::WallUnixSeconds();
  TRows copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = rows;
    state.ResumeTiming();
    std::stable_sort(copy.begin(), copy.end(), [now](const TRows::value_type& pa, const TRows::value_type& pb) {
      const CTndVariant& a = *pa;
      const CTndVariant& b = *pb;
      const uint64_t ka = CLobbyMttListSort::StartKey(a, now);
      const uint64_t kb = CLobbyMttListSort::StartKey(b, now);
      if (ka != kb) return ka < kb;
      return CLobbyMttListSort::NumberOf(a, "buyIn") > CLobbyMttListSort::NumberOf(b, "buyIn");
    });
    benchmark::DoNotOptimize(copy.data());
  }
  PerRecord(state);
}
BENCHMARK(BM_SortColumn0Peer)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_DynamicFilter(benchmark::State& state) {
  CStore& store = StoreOf(static_cast<int32_t>(state.range(0)));
  COwner owner;
  auto provider = MakeProvider(store, owner);
  provider->SetFilter(ParseJson(R"({"buyIn": [{"minValue": 0, "maxValue": 0}, {"minValue": 1000, "maxValue": 3000}],
                                    "tags": ["ticketsowned"], "tname": "bounty"})"),
                      false);
  provider->StopWorker();
  const TRows rows = Query(store);
  size_t kept = 0;
  for (auto _ : state) {
    TRows out;
    provider->ApplyFilters(rows, out);
    kept = out.size();
  }
  state.counters["kept"] = static_cast<double>(kept);
  PerRecord(state);
}
BENCHMARK(BM_DynamicFilter)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// StartWorker to the end of the publication, on the worker thread.
void BM_WholeRebuild(benchmark::State& state) {
  CStore& store = StoreOf(static_cast<int32_t>(state.range(0)));
  COwner owner;
  owner.m_stage = std::make_shared<libvint::CStage>(nullptr);
  auto provider = MakeProvider(store, owner);
  for (auto _ : state) {
    const int64_t published = provider->Published();
    provider->StartWorker();
    provider->WaitForPublications(published + 1);
  }
  provider->StopWorker();
  PerRecord(state);
}
BENCHMARK(BM_WholeRebuild)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rebuilds of 10,000 back to back while a render thread takes the stage lock
// for each frame of 30 per second and asks the list for its count and the
// rows of one screen, as a list view lays out.
void BM_PublicationUnderFrames(benchmark::State& state) {
  CStore& store = StoreOf(10000);
  COwner owner;
  auto stage = std::make_shared<CTimedStage>();
  owner.m_stage = stage;
  auto provider = MakeProvider(store, owner);
  std::atomic<bool> drawing{true};
  std::thread render([&] {
    stage->m_renderThread = std::this_thread::get_id();
    auto next = std::chrono::steady_clock::now();
    while (drawing.load()) {
      stage->Lock();
      const int32_t count = provider->GetCount();
      for (int32_t p = 0; p < std::min(count, 20); ++p) benchmark::DoNotOptimize(provider->GetRowAt(p));
      stage->Unlock();
      next += std::chrono::microseconds(33333);
      std::this_thread::sleep_until(next);
    }
  });
  for (auto _ : state) {
    const int64_t published = provider->Published();
    provider->StartWorker();
    provider->WaitForPublications(published + 1);
  }
  provider->StopWorker();
  drawing = false;
  render.join();
  state.counters["hold_per_frame"] = stage->m_longestHold / kFrameSeconds;
  state.counters["render_wait_per_frame"] = stage->m_longestWait / kFrameSeconds;
}
BENCHMARK(BM_PublicationUnderFrames)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// From StopWorker to its return, with the worker inside the sort of 20,000.
void BM_StopDuringSort(benchmark::State& state) {
  CStore& store = StoreOf(20000);
  COwner owner;
  owner.m_stage = std::make_shared<libvint::CStage>(nullptr);
  auto provider = MakeProvider(store, owner);
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    provider->ArmSortSignal();
    provider->StartWorker();
    provider->WaitForSort();
    state.ResumeTiming();
    const double started = Seconds();
    provider->StopWorker();
    longest = std::max(longest, Seconds() - started);
  }
  state.counters["longest_ms"] = longest * 1000;
}
BENCHMARK(BM_StopDuringSort)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
