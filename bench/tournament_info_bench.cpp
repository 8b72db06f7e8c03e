// The tournament information popup's refresh (RefreshContent: the copy of
// the tournament's record out of the tournaments data table and the search
// of the player's rank among its players) with 1,000 and 10,000 players,
// the player last, on the calling thread as the table's message thread
// calls it. The record comes through a real data store from a "trnupdate"
// text. Reported per run: the time per refresh and per player
// ("ns_per_player"); the goal is that the cost per player at 10,000 stays
// within 1.5 times the cost at 1,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup_view.h"

namespace {

// The seat views' test table as the table of tournament 77.
class CBenchTournamentTable : public seatstest::CViewsTestTable {
 public:
  CBenchTournamentTable() { m_own->mttTournamentId = 77; }
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return m_own; }

 private:
  std::shared_ptr<CPokerTableParameters> m_own = std::make_shared<CPokerTableParameters>();
};

// Tournament 77 with `players` entries, "hero" (the player) the last.
std::string TournamentText(int64_t players) {
  std::string list;
  for (int64_t i = 0; i < players; ++i) {
    const std::string alias = i + 1 == players ? "hero" : "player" + std::to_string(i);
    if (!list.empty()) list += ",";
    list += "[\"" + std::to_string(i) + "\",1,\"" + alias + "\"," + std::to_string(i + 1) + "," +
            std::to_string(10000 + i) + "]";
  }
  return R"({"tags": ["trnupdate", ""], "payLoad": {"trid": 77, "playersleft": )" + std::to_string(players) +
         R"(, "count": )" + std::to_string(players) +
         R"(, "placesPaid": 15, "maxstack": 1234, "avgstack": 1200, "minstack": 999,
         "nextLevel": {"time": 4000000000, "sb": 2500, "bb": 5000},
         "prizes": [{"first": 1, "last": 15, "prize": {"description": "€25.00"}}], "players": [)" +
         list + "]}}";
}

void BM_RefreshContent(benchmark::State& state) {
  const int64_t players = state.range(0);
  tndpokerlib::testing::CDataStoreHarness harness;
  auto store = std::make_unique<tndpokerlib::CTalmirDB>(harness.Context());
  auto container = std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  container->store = store.get();
  tndpokerlib::testing::CInstalledLobbyContainer installed(container);
  store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                   tndpokerlib::testing::ServerMessage(
                       R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["hero", 7], [["hero", 7]],
                       "", 21, [[], [], []], [[], [], [], []], []]}})"));
  store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                   tndpokerlib::testing::ServerMessage(TournamentText(players)));
  if (!tndpokerlib::testing::DrainStore(*store, harness.poster, "bench")) {
    state.SkipWithError("the store did not take the record");
    return;
  }
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto root = std::make_shared<libvint::CDisplayObject>();
  root->SetName("tournamentTableInfoPopup");
  stage->AddChild(root);
  CBenchTournamentTable table;
  {
    tndpokerlib::CTndPokerTournamentInfoPopup popup(table);
    if (!popup.Create(root, CTndVariant()) || !popup.Show(true) || popup.GetPlayerRank() != players) {
      state.SkipWithError("the popup did not open on the record");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      popup.RefreshContent();
      benchmark::DoNotOptimize(popup.GetPlayerRank());
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["ns_per_player"] = ns / static_cast<double>(players);
    state.SetItemsProcessed(state.iterations() * players);
    popup.Show(false);
  }
}
BENCHMARK(BM_RefreshContent)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
