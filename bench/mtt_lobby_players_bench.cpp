#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/mtt/talmir_lobby_mtt_specific_players_list_data_provider.h"
#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/parts/engine_parts.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

// The tournament lobby's players tab as the view refreshes it at every
// update of a tournament's details: the record's deep copy, the players
// provider's SetTournamentData (reading and sorting every player by the
// column) and the six rows the list shows, built from the project's own row
// definition in recycled rows. 1,000 and 10,000 players with a bounty and a
// mystery level each and as many paid places, per sort column. Items are
// players, so the per-player cost of the two sizes compares directly (the
// goal: at 10,000 no more than 1.5 times that at 1,000); the refresh is also
// reported as a share of a 33 ms frame (goal: under a third at 10,000).
namespace {

constexpr double kFrameMs = 1000.0 / 30.0;
constexpr int32_t kVisibleRows = 6;

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

libvint::CDisplayObjectsCreator& Creator() {
  static const bool started = [] {
    libvint::RegisterEngineParts();
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
    return libvint::CBoss::GetInstance()->Init();
  }();
  (void)started;
  return *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
}

// The tournament page's records (an include of the lobby's definitions) as
// one record, without the page's own includes: the rows need none of them.
CTndVariant SelectorRecords() {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/../../assets/lobby/mtt_selector_records.rdfi");
  std::string text = "{\n";
  for (std::string line; std::getline(file, line);)
    if (line.rfind("#include", 0) != 0) text += line + "\n";
  return Parse(text + "}");
}

// Players with chips that repeat (ties go to rank), aliases in mixed case,
// bounties and levels from none to set, the last tenth finished.
std::string Record(int32_t players) {
  std::string body = R"({"trid": 1, "__tagBounty": 1, "mysteryProgressive": true, "count": )" +
                     std::to_string(players) + R"(, "placesPaid": )" + std::to_string(players / 10) +
                     R"(, "prizes": [{"first": 1, "last": )" + std::to_string(players / 10) +
                     R"(, "prize": {"value": 100, "description": "1.00"}}], "players": [)";
  for (int32_t i = 0; i < players; ++i) {
    const uint32_t mix = static_cast<uint32_t>(i) * 2654435761u;
    const bool out = i >= players - players / 10;
    body += (i == 0 ? "[" : ",[") + std::to_string(out ? 0 : 100 * (mix % 50000)) + ", " +
            std::to_string(out ? players - i : -1) + R"(, ")" + ((mix >> 8) % 2 == 0 ? "Player" : "player") +
            std::to_string(mix % 99991) + R"(", )" + std::to_string(i + 1) + R"(, {"bounties": )" +
            std::to_string(static_cast<int32_t>(mix >> 12) % 7 * 50) + R"(, "mpko": {"level": )" +
            std::to_string(static_cast<int32_t>(mix >> 16) % 6) + "}}]";
  }
  return body + "]}";
}

void BM_PlayersRefresh(benchmark::State& state) {
  const auto players = static_cast<int32_t>(state.range(0));
  const auto column = static_cast<int32_t>(state.range(1));
  Creator();
  tndpokerlib::CTndPokerCurrencyFormatter formatter(CTndVariant(), nullptr);
  CTalmirLobbyMttSpecificPlayersListDataProvider provider(&formatter, nullptr, nullptr);
  if (!provider.LoadDefinition(SelectorRecords(), "defMttSpecificLobbyViewPlayersListDataProvider")) {
    state.SkipWithError("the row definition did not load");
    return;
  }
  provider.SetSort(column, column != 0);
  const CTndVariant source = Parse(Record(players));
  provider.SetTournamentData(&source);
  std::shared_ptr<libvint::CDisplayObject> rows[kVisibleRows];
  for (auto& row : rows) row = provider.GetView(0, nullptr);
  if (!rows[0]) {
    state.SkipWithError("no row");
    return;
  }
  CTndVariant record;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    record.DeepCopyFrom(source);
    provider.SetTournamentData(&record);
    for (int32_t row = 0; row < kVisibleRows; ++row) benchmark::DoNotOptimize(provider.GetView(row, rows[row]));
  }
  const double refreshMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["refresh_ms"] = refreshMs;
  state.counters["frame_share"] = refreshMs / kFrameMs;
  state.counters["ns_per_player"] = refreshMs * 1e6 / players;
  state.SetItemsProcessed(state.iterations() * players);
}

void Sizes(benchmark::internal::Benchmark* bench) {
  for (int64_t column = 0; column <= 4; ++column) {
    bench->Args({1000, column});
    bench->Args({10000, column});
  }
}

}  // namespace

BENCHMARK(BM_PlayersRefresh)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
