// A table playing the scripted cash hand on the engine's headless window:
// each server message queued on the main thread until the ninth seat view
// has shown the refreshed model on the table's message thread (p50 and p99
// over the hand), with recording seats and with the real seat views, the
// whole hand drained at full speed, and the cost of a message at 2, 6 and 9
// seats. The frame's Center-and-scale step of the real table (background
// centred, every seat view and pot given the scale) as a share of a 33 ms
// frame. The peer, in the same run: the model alone applying the same
// messages, which is the floor of any table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/parts/engine_parts.h"
#include "tests/support/fake_home.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_base.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/seats/seat_view_factories.h"

namespace {

using Clock = std::chrono::steady_clock;

// The recording seat view, with the moment of its last update readable from
// the main thread.
class CTimedSeatView : public tabletest::CRecordingSeatView {
 public:
  void Update(const tndpokerlib::CTndPokerTableDataPlayerState& state) override {
    CRecordingSeatView::Update(state);
    m_updates.fetch_add(1, std::memory_order_release);
  }
  int64_t Updates() const { return m_updates.load(std::memory_order_acquire); }

 private:
  std::atomic<int64_t> m_updates{0};
};

// A real seat view whose updates the main thread can count.
class CTimedRealSeatView : public tndpokerlib::CTndPokerTablePlayerContainer {
 public:
  using CTndPokerTablePlayerContainer::CTndPokerTablePlayerContainer;
  void Update(const tndpokerlib::CTndPokerTableDataPlayerState& state) override {
    CTndPokerTablePlayerContainer::Update(state);
    m_updates.fetch_add(1, std::memory_order_release);
  }
  int64_t Updates() const { return m_updates.load(std::memory_order_acquire); }

 private:
  std::atomic<int64_t> m_updates{0};
};

// The table test's engine, table and doubles, set up once for the program.
class CTableBench : public tabletest::CTableHandTest {
 public:
  void TestBody() override {}
  bool Start() {
    SetUp();
    if (::testing::Test::HasFailure()) return false;
    auto factories = tabletest::RecordingFactories(m_doubles);
    factories.playerContainer = [this](tndpokerlib::ITndPokerTable&) {
      auto seat = std::make_shared<CTimedSeatView>();
      m_seats.push_back(seat);
      return seat;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    m_table = OpenHandTable(ScriptTable());
    if (!m_table || m_table->SeatViews().size() != 9) return false;
    // A second table with the real seat views, pots, board and background.
    tndpokerlib::STndTableControlFactories views;
    tndpokerlib::TndRegisterSeatViewFactories(views);
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
    factories.playerContainer = [this](tndpokerlib::ITndPokerTable& table) {
      auto seat = std::make_shared<CTimedRealSeatView>(&table);
      m_realSeats.push_back(seat);
      return seat;
    };
    factories.chipStackPot = [this, make = views.chipStackPot](tndpokerlib::ITndPokerTable& table, bool main) {
      auto pot = make(table, main);
      m_realPots.push_back(pot);
      return pot;
    };
    factories.cardsContainer = views.cardsContainer;
    factories.background = [this, make = views.background](tndpokerlib::ITndPokerTable& table) {
      m_background = make(table);
      return m_background;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    auto real = ScriptTable();
    real.instance = "cg000002";
    m_realTable = OpenHandTable(real);
    if (!m_realTable || m_realTable->SeatViews().size() != 9 || m_realSeats.size() < 9) return false;
    // The table asks for one more seat than the definition has places.
    m_realSeats.resize(9);
    for (const auto& line : tndpokerlib::testing::ReadTableScript("cash_hand.jsonl")) {
      if (line.from == "table" || line.body.empty()) continue;
      m_hand.push_back(m_source.Classify(line.body, tndpokerlib::testing::kHandJid));
    }
    return !m_hand.empty();
  }
  void Stop() {
    m_table.reset();
    m_realTable.reset();
    m_realSeats.clear();
    m_realPots.clear();
    m_background.reset();
    TearDown();
  }
  CTimedSeatView& LastSeat() { return *std::static_pointer_cast<CTimedSeatView>(m_seatOf(8)); }
  // Runs the main loop until the last seat view has been updated `count` times.
  void WaitForUpdates(int64_t count) {
    CTimedSeatView& last = LastSeat();
    while (last.Updates() < count) {
      Pass();
      std::this_thread::yield();
    }
  }
  // Queues the messages in one go, so that the table drains them together,
  // and waits for the refresh that follows the drain.
  void DrainAll(const std::vector<CTndObject>& messages) {
    const int drains = m_table->Drains();
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      for (const CTndObject& message : messages) m_table->QueueServerMessage(message);
    }
    while (m_table->Drains() == drains) {
      Pass();
      std::this_thread::yield();
    }
    // The refresh the drain asked for was posted before this marker, on the
    // same window: once the marker arrives, the views show the drain.
    constexpr uint32_t kMarker = 0x7ffe0004;
    const int markers = m_table->Count(kMarker);
    m_window->PostMessage(nullptr, kMarker, CTndVariant());
    while (m_table->Count(kMarker) == markers) {
      Pass();
      std::this_thread::yield();
    }
  }

  CTndObject Classify(const std::string& body) { return m_source.Classify(body, tndpokerlib::testing::kHandJid); }
  void WaitForRealUpdates(int64_t count) {
    while (m_realSeats[8]->Updates() < count) {
      Pass();
      std::this_thread::yield();
    }
  }

  std::shared_ptr<tabletest::CHandTable> m_table;
  std::shared_ptr<tabletest::CHandTable> m_realTable;
  std::vector<std::shared_ptr<CTimedRealSeatView>> m_realSeats;
  std::vector<std::shared_ptr<tndpokerlib::ITndPokerTableChipStackPot>> m_realPots;
  std::shared_ptr<tndpokerlib::ITndPokerTableBackgroundCtrl> m_background;
  std::vector<CTndObject> m_hand;
  std::vector<std::shared_ptr<CTimedSeatView>> m_seats;

 private:
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> m_seatOf(size_t index) {
    return m_table->SeatViews()[index];
  }
};

CTableBench* Bench() {
  static CTableBench* bench = [] {
    // As the engine tests' main: the engine's parts, and known folders of
    // the program's own.
    libvint::RegisterEngineParts();
    static const CFakeHome home;
    auto* made = new CTableBench();
    if (!made->Start()) {
      made->Stop();
      delete made;
      return static_cast<CTableBench*>(nullptr);
    }
    return made;
  }();
  return bench;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
  return values[at];
}

// Each message alone: queued on the main thread, waited for until the ninth
// seat view showed it.
void BM_MessageToRefreshedSeats(benchmark::State& state) {
  CTableBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the table did not open");
    return;
  }
  std::vector<double> latenciesMs;
  for (auto _ : state) {
    for (const CTndObject& message : bench->m_hand) {
      const int64_t before = bench->LastSeat().Updates();
      const Clock::time_point start = Clock::now();
      bench->m_table->QueueServerMessage(message);
      bench->WaitForUpdates(before + 1);
      latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  state.counters["p50_ms"] = Percentile(latenciesMs, 0.50);
  state.counters["p99_ms"] = Percentile(latenciesMs, 0.99);
  state.SetItemsProcessed(static_cast<int64_t>(latenciesMs.size()));
}
BENCHMARK(BM_MessageToRefreshedSeats)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the real seat views (and the real pots, board and background).
void BM_MessageToRefreshedRealSeats(benchmark::State& state) {
  CTableBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the table did not open");
    return;
  }
  std::vector<double> latenciesMs;
  for (auto _ : state) {
    for (const CTndObject& message : bench->m_hand) {
      const int64_t before = bench->m_realSeats[8]->Updates();
      const Clock::time_point start = Clock::now();
      bench->m_realTable->QueueServerMessage(message);
      bench->WaitForRealUpdates(before + 1);
      latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  state.counters["p50_ms"] = Percentile(latenciesMs, 0.50);
  state.counters["p99_ms"] = Percentile(latenciesMs, 0.99);
  state.SetItemsProcessed(static_cast<int64_t>(latenciesMs.size()));
}
BENCHMARK(BM_MessageToRefreshedRealSeats)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame's Center-and-scale step of the real table under its stage's lock:
// the background centred, every seat view and pot handed the scale.
void BM_FrameCenterAndScaleStep(benchmark::State& state) {
  CTableBench* bench = Bench();
  if (bench == nullptr || !bench->m_background) {
    state.SkipWithError("the table did not open");
    return;
  }
  auto* background = dynamic_cast<tndpokerlib::CTndPokerTableBackgroundCtrl*>(bench->m_background.get());
  libvint::IStage* stage = bench->m_realTable->GetCurrentGameStage();
  if (background == nullptr || stage == nullptr) {
    state.SkipWithError("no background or stage");
    return;
  }
  const std::lock_guard lock(bench->m_realTable->GetModuleMutex());
  float scale = 0.75f;
  for (auto _ : state) {
    stage->GetStageObject().Lock();
    background->Center();
    for (const auto& seat : bench->m_realSeats) seat->SetScaleFactor(scale);
    for (const auto& pot : bench->m_realPots) {
      if (auto* stack = dynamic_cast<tndpokerlib::CTndPokerTableChipStackBase*>(pot.get())) {
        stack->SetScaleFactor(scale);
      }
    }
    stage->GetStageObject().Unlock();
    scale = scale == 0.75f ? 0.8f : 0.75f;
  }
  state.counters["share_of_33ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.033,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCenterAndScaleStep)->Unit(benchmark::kMicrosecond);

// The whole hand queued at once and drained at full speed, until the views
// showed its end; items are messages.
void BM_WholeHandDrained(benchmark::State& state) {
  CTableBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the table did not open");
    return;
  }
  for (auto _ : state) {
    bench->DrainAll(bench->m_hand);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench->m_hand.size()));
}
BENCHMARK(BM_WholeHandDrained)->Unit(benchmark::kMillisecond)->UseRealTime();

// One "act" of a table of 2, 6 or 9 seats, a batch of them drained together.
void BM_MessageCostBySeats(benchmark::State& state) {
  CTableBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the table did not open");
    return;
  }
  const int seats = static_cast<int>(state.range(0));
  constexpr int kBatch = 50;
  std::vector<CTndObject> batch;
  for (int i = 0; i < kBatch; ++i) {
    const std::string body = tndpokerlib::testing::Body(
        "act", "\"instance\":\"cg000001\",\"hid\":9002,\"tid\":4711,\"p\":[\"cg000001\",0,0,\"ahkd\",\"\"],\"c\":" +
                   tndpokerlib::testing::Compact(seats, {{9, std::to_string(i + 1)}}) + ",\"d\":[1,2,100]");
    batch.push_back(bench->Classify(body));
  }
  for (auto _ : state) {
    bench->DrainAll(batch);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MessageCostBySeats)->Arg(2)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the game-state model alone applying the hand's messages.
void BM_ModelAloneAppliesTheHand(benchmark::State& state) {
  CTableBench* bench = Bench();
  if (bench == nullptr) {
    state.SkipWithError("the table did not open");
    return;
  }
  for (auto _ : state) {
    tndpokerlib::CTndPokerDataTableState model;
    for (const CTndObject& message : bench->m_hand) {
      const TTndString<char> tag = tndpokerlib::testing::FirstTag(message);
      benchmark::DoNotOptimize(model.ParseMessage(message, tag));
      model.RaiseChangeEvents();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench->m_hand.size()));
}
BENCHMARK(BM_ModelAloneAppliesTheHand)->Unit(benchmark::kMicrosecond);

}  // namespace
