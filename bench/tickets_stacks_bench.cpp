#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/tickets/cash_games_tickets_stacks.h"
#include "app/tickets/tournament_tickets_stacks.h"
#include "foundation/defparser/definition_parser2.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

// The category pages' stacking over real tables filled from server texts:
// cash tickets over 300 cash games (500 and 5,000 tickets) and tournament
// tickets (2,000 and 20,000). Items are tickets, so the per-ticket cost of the
// two sizes compares directly (the goal: at the larger no more than 1.5 times
// that at the smaller).
namespace {

constexpr int64_t kNow = 1790000000;
const char* const kTags[] = {"jackpot", "sng", "regular", "turbo", "mtt", "freeroll"};
const char* const kGames[] = {"HoldEm", "Omaha"};

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

std::string TournamentTickets(int32_t count) {
  std::string body = R"({"tourtickets": [)";
  for (int32_t i = 0; i < count; ++i) {
    body += (i == 0 ? "[" : ",[") + std::to_string(100000 + i) + R"(, "Ticket )" + std::to_string(i % 15) + R"(", )" +
            std::to_string(i % 10 == 0 ? 1000 : 4102444800 - i) + ", " + std::to_string(100 * (1 + i % 20)) +
            R"(, {"tags": [")" + kTags[i % 6] + R"(", ")" + kTags[(i / 6) % 6] + R"("], "trnids": []}, ")" +
            (i % 7 == 0 ? "inplay" : "active") + R"(", 1767000000])";
  }
  return body + "]}";
}

// Stakes of twenty kinds; a ticket's stake range reaches one to three buy-in levels.
std::string CashTickets(int32_t count) {
  std::string body = R"({"cgtickets": [)";
  for (int32_t i = 0; i < count; ++i) {
    const int32_t level = 1 + i % 20;
    body += (i == 0 ? "[" : ",[") + std::to_string(200000 + i) + R"(, "Cash", )" + std::to_string(2000 * level) + ", " +
            std::to_string(2000 * (level + i % 3)) + ", " + std::to_string(4102444800 - i) + ", 2000, " +
            std::to_string(i % 10) + R"(, 10, {"game": ")" + kGames[i % 2] + R"("}, ")" +
            (i % 9 == 0 ? "inplay" : "active") + R"(", 1767000000, 0])";
  }
  return body + "]}";
}

// 300 games: per game kind, twenty buy-in levels of about seven games each.
std::string CashGames() {
  const char* const kLabels[] = {"NL", "PL", "FL"};
  std::string body = R"({"cashgames": [)";
  for (int32_t i = 0; i < 300; ++i) {
    const int32_t level = 1 + i % 20;
    body += (i == 0 ? "[" : ",[") + std::to_string(1000 + i) + R"(, "Game", "trad", ")" + kGames[(i / 20) % 2] +
            R"(", ")" + kLabels[(i / 40) % 3] + R"(", 50, 100, )" + std::to_string(2000 * level) + ", " +
            std::to_string(10000 * level) + R"(, 6, "", 0])";
  }
  return body + "]}";
}

TndVariantVector Items(const char* json) { return Parse(json).GetVector(); }

void BM_RebuildStacksCash(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  tndpokerlib::CTndPokerDBCashGamesTicketsTable tickets(nullptr, [] { return kNow; });
  tndpokerlib::CTndPokerDBCashGamesTable games(nullptr);
  tickets.ApplyTickets(Parse(CashTickets(count)), false);
  games.ApplyCashGames(Parse(CashGames()));
  std::vector<tndpokerlib::__SCashGamesTicketDBTableRecord__> records(static_cast<size_t>(count));
  std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*> list;
  for (int32_t i = 0; i < count; ++i)
    if (tickets.GetTicket(200000 + i, records[static_cast<size_t>(i)]))
      list.push_back(&records[static_cast<size_t>(i)]);
  tndpokerlib::CTndPokerCurrencyFormatter formatter(CTndVariant(), nullptr);
  formatter.ConfigureForLanguage("en_US");
  CCashGamesTicketsStacks stacks;
  stacks.SetFilterItems(Items(R"([{"internalValue": 1, "ticketsFilter": {"game": "HoldEm"}},
                                  {"internalValue": 2, "ticketsFilter": {"game": "Omaha"}}])"));
  for (auto _ : state) benchmark::DoNotOptimize(stacks.Build(list, games, &formatter, kNow));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}

void BM_RebuildStacksTournament(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  tndpokerlib::CTndPokerDBTournamentTicketsTable tickets(nullptr, [] { return kNow; });
  tickets.ApplyTickets(Parse(TournamentTickets(count)), false);
  std::vector<tndpokerlib::__STournamentTicketDBTableRecord__> records(static_cast<size_t>(count));
  std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*> list;
  for (int32_t i = 0; i < count; ++i)
    if (tickets.GetTicket(static_cast<uint32_t>(100000 + i), records[static_cast<size_t>(i)]))
      list.push_back(&records[static_cast<size_t>(i)]);
  CTournamentTicketsStacks stacks(state.range(1) == 0 ? CTournamentTicketsStacks::EKind::JackpotOrSitAndGo
                                                      : CTournamentTicketsStacks::EKind::Tournament);
  stacks.SetFilterItems(Items(R"([{"internalValue": 1, "ticketsInclusiveTags": ["regular", "sng"]},
                                  {"internalValue": 2, "ticketsInclusiveTags": ["turbo"]},
                                  {"internalValue": 4, "ticketsInclusiveTags": ["mtt", "freeroll"]}])"));
  for (auto _ : state) benchmark::DoNotOptimize(stacks.Build(list, kNow));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}

}  // namespace

BENCHMARK(BM_RebuildStacksCash)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
// Second argument: 0 the jackpot and sit-and-go pages, 1 the tournament page.
BENCHMARK(BM_RebuildStacksTournament)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMicrosecond);
