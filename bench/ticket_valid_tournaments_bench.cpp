// The tournament ticket details' valid tournaments: RebuildList over 1,000
// and 10,000 tournaments in the real tournaments and tickets tables (the
// query, the still-open test, the sort and the swap), reported per
// tournament so that the sizes compare. Every tournament fits the ticket, so
// the whole table is sorted. Goal: the cost per tournament at 10,000 at
// most 1.5 x that at 1,000.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "app/tickets/mtt_ticket_details_view.h"
#include "foundation/variant.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"

namespace {

using tndpokerlib::testing::ParseJson;

class CStore : public tndpokerlib::ITndPokerAppDB {
 public:
  explicit CStore(int32_t count) : m_tournaments(nullptr, nullptr, "brandA"), m_tickets(nullptr) {
    const int64_t now = platform::clock::WallUnixSeconds();
    for (int32_t i = 0; i < count; ++i) {
      // Starts spread over a day, a few sharing a start, buy-ins equal.
      const int64_t start = now - 1800 + (static_cast<int64_t>(i) * 7919) % 86400;
      CTndVariant record = ParseJson(R"({"tournamentType": "MTT", "buyIn": 500, "tournamentTags": ["M", "bounty"]})");
      record.SetKey("trid", static_cast<uint64_t>(100000 + i));
      record.SetKey("tname", TTndString<char>::Format("Tournament %d", i));
      record.SetKey("time", static_cast<uint64_t>(start));
      record.SetKey("registrationCloses", static_cast<uint64_t>(start + 3600));
      m_tournaments.ApplyTournamentsUpdate(record, "");
    }
    m_tickets.ApplyTickets(ParseJson(R"({"tourtickets": [[1, "T", )" + std::to_string(now + 86400) +
                                     R"(, 500, {"trnids": [], "tags": ["M"]}, "active", 1]]})"),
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

void BM_RebuildList(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  STalmirSelectorServices services;
  services.store = &StoreOf(count);
  services.serverNowSeconds = [] { return platform::clock::WallUnixSeconds(); };
  CMttTicketDetailsView view(services);
  auto provider = std::make_shared<CMttTicketDetailsView::CGamesListDataProvider>(view);
  provider->SetTicketId(1);
  if (provider->GetCount() != count) state.SkipWithError("not every tournament listed");
  for (auto _ : state) provider->RebuildList();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_tournament"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RebuildList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
