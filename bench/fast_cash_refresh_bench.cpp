// The fast cash table's view refresh (RefreshTableView) during the big
// all-in scene, with the scene showing all nine seat copies, beside its
// peer in the same run: the plain cash table's refresh of the same game
// state. Both on the engine's headless window with the recording views of
// the table tests, called on the main thread under each table's lock as the
// table's message thread calls it. The ratio benchmark times both in turn
// in every iteration and reports fast cash / cash.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/parts/engine_parts.h"
#include "tests/support/fake_home.h"
#include "tests/tndpokerlib/table/variants/lumora20_table_test_support.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using Clock = std::chrono::steady_clock;

// The plain cash table on the asset set's cash definition, loaded as the
// fast cash table of the tests is.
class CBenchCashTable : public tndpokerlib::CCashGameTableLibBase {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED && IsLoading()) {
      const std::lock_guard lock(GetModuleMutex());
      OnTableLoaded();
      m_loaded = true;
      return 0;
    }
    return CCashGameTableLibBase::OnMessage(sender, id, data);
  }
  bool IsLoaded() const { return m_loaded; }
  using CCashGameTableLibBase::RefreshTableView;

 protected:
  void BuildGameStage(libvint::IStage* stage) override {
    CCashGameTableLibBase::BuildGameStage(stage);
    PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  }

 private:
  std::atomic<bool> m_loaded{false};
};

class CRefreshBench : public tabletest::CFastCashTableTest {
 public:
  void TestBody() override {}
  bool Start() {
    m_participants = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetUp();
    if (::testing::Test::HasFailure()) return false;
    m_fast = OpenFastCash();
    if (!m_fast || m_fast->GetSeatCopyCount() != 9) return false;
    Play(*m_fast, HandUntil("flop"));
    Play(*m_fast, {AllInFlop()});
    if (!m_fast->IsAllInSceneRunning()) return false;
    // The cash definition beside the fast cash one in the tables' own folder.
    std::filesystem::copy_file(
        AssetFile("table/cashGameTable-Desktop.rdf.bin"),
        std::filesystem::path(m_app.Path()) / "assets" / "table" / "cashGameTable-Desktop.rdf.bin");
    Modules()->RegisterGameModule("benchCashTable", [] { return new CBenchCashTable(); });
    tndpokerlib::ITndPokerTable::CPokerTableParameters parameters = ScriptTable();
    parameters.instance = "cg000002";
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, "benchCashTable", &parameters, m_window) != 0) return false;
    m_cash = std::dynamic_pointer_cast<CBenchCashTable>(Modules()->GetGameModule(id));
    if (!m_cash || Modules()->LoadGameModule(id, {}, nullptr) != 0) return false;
    if (!PassUntil([&] { return m_cash->IsLoaded(); })) return false;
    std::vector<std::string> bodies = HandUntil("flop");
    bodies.push_back(AllInFlop());
    {
      const std::lock_guard lock(m_cash->GetModuleMutex());
      for (const std::string& body : bodies) {
        m_cash->QueueServerMessage(m_source.Classify(body, tndpokerlib::testing::kHandJid));
      }
    }
    return PassUntil([&] { return m_cash->GetQueuedServerMessageCount() == 0; });
  }

  std::shared_ptr<tabletest::CTestFastCashTable> m_fast;
  std::shared_ptr<CBenchCashTable> m_cash;
};

CRefreshBench* Bench() {
  static CRefreshBench* bench = [] {
    libvint::RegisterEngineParts();
    static const CFakeHome home;
    auto* made = new CRefreshBench();
    if (!made->Start()) return static_cast<CRefreshBench*>(nullptr);
    return made;
  }();
  return bench;
}

template <class TTable>
void Refresh(TTable& table) {
  const std::lock_guard lock(table.GetModuleMutex());
  table.RefreshTableView();
}

void BM_CashRefreshTableView(benchmark::State& state) {
  CRefreshBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the tables did not open");
    return;
  }
  for (auto _ : state) Refresh(*bench->m_cash);
}
BENCHMARK(BM_CashRefreshTableView);

void BM_FastCashRefreshTableViewAllInScene(benchmark::State& state) {
  CRefreshBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the tables did not open");
    return;
  }
  for (auto _ : state) Refresh(*bench->m_fast);
  state.counters["seatCopies"] = static_cast<double>(bench->m_fast->GetSeatCopyCount());
}
BENCHMARK(BM_FastCashRefreshTableViewAllInScene);

void BM_FastCashOverCashRatio(benchmark::State& state) {
  CRefreshBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the tables did not open");
    return;
  }
  std::chrono::nanoseconds cash{0};
  std::chrono::nanoseconds fast{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    Refresh(*bench->m_cash);
    const auto middle = Clock::now();
    Refresh(*bench->m_fast);
    const auto end = Clock::now();
    cash += middle - start;
    fast += end - middle;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["cash_ns"] = static_cast<double>(cash.count()) / iterations;
  state.counters["fastcash_ns"] = static_cast<double>(fast.count()) / iterations;
  state.counters["ratio"] =
      cash.count() > 0 ? static_cast<double>(fast.count()) / static_cast<double>(cash.count()) : 0;
}
BENCHMARK(BM_FastCashOverCashRatio);

}  // namespace
