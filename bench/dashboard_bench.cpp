#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dashboard/dashboard_view_helper_service.h"
#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/dashboard_widget_provider_mtt.h"
#include "foundation/defparser/definition_parser2.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"

// The dashboard's model on a real tournaments table: the tournaments
// widget's Refresh over 500 and 5,000 tournaments (items are tournaments, so
// the cost per tournament of the two sizes compares directly; the goal: at
// 5,000 no more than 1.2 times that at 500), and the choice of each tile
// area's widget with 24 providers over 8 areas.
namespace {

constexpr int64_t kNow = 1'700'000'000;

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

// A store holding only the tournaments table.
class CTournamentsStore : public tndpokerlib::ITndPokerAppDB {
 public:
  CTournamentsStore() : table(nullptr, this, "", [] { return kNow; }) {}
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != tndpokerlib::kTournamentsDataTableGuid) return false;
    *out = static_cast<tndpokerlib::ITndPokerDBTournamentsDataTable*>(&table);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  tndpokerlib::CTndPokerDBTournamentsDataTable table;
};

// Tournaments spread over three days around now, half of them of the
// widget's tags; a few in late registration.
void Fill(CTournamentsStore& store, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const int64_t time = kNow - 43200 + static_cast<int64_t>(i) * 259200 / count;
    const char* tags = i % 2 == 0 ? R"(["daily", "turbo"])" : R"(["weekly"])";
    store.table.ApplyTournamentsUpdate(
        Parse(R"({"trid": )" + std::to_string(1000 + i) + R"(, "tname": "Daily )" + std::to_string(i) +
              R"(", "tournamentType": "MTT", "buyIn": 500, "time": )" + std::to_string(time) +
              R"(, "registrationCloses": )" + std::to_string(time + (i % 5 == 0 ? 3600 : 0)) +
              R"(, "tournamentTags": )" + tags + "}"),
        "");
  }
}

STndDashboardContext Context(CTournamentsStore& store) {
  STndDashboardContext context;
  context.store = [&store] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&store); };
  context.serverTimeSeconds = [] { return kNow; };
  return context;
}

void BM_TournamentsRefresh(benchmark::State& state) {
  CTournamentsStore store;
  Fill(store, static_cast<int32_t>(state.range(0)));
  CDashboardWidgetProviderMTT provider(Context(store));
  const CTndVariant entry = Parse(R"({"widgetType": 2, "tileArea": 1, "tags": ["daily"], "maxRecords": 3})");
  if (!provider.Init(1, &entry) || !provider.Start()) state.SkipWithError("the provider did not start");
  for (auto _ : state) {
    provider.Refresh();
    benchmark::DoNotOptimize(provider.IsVisible());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TournamentsRefresh)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ProviderForTileArea(benchmark::State& state) {
  CTournamentsStore store;
  CTndPokerDashboardViewHelperService helper(Context(store));
  std::string providers;
  for (int32_t i = 0; i < 24; ++i) {
    providers += (i == 0 ? "" : ", ") + std::string(R"({"widgetType": 1, "tileArea": )") + std::to_string(1 + i % 8) +
                 R"(, "priority": )" + std::to_string((i * 7) % 5 - 1) + "}";
  }
  if (!helper.Init(Parse(R"({"dashboardViewService": {"widgetProviders": [)" + providers + "]}}")) || !helper.Start()) {
    state.SkipWithError("the helper did not start");
  }
  for (auto _ : state) {
    for (int32_t area = 1; area <= 8; ++area) benchmark::DoNotOptimize(helper.GetWidgetProviderForTileArea(area));
  }
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_ProviderForTileArea);

}  // namespace
