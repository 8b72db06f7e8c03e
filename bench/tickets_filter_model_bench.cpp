#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/tickets/talmir_lobby_sdi_tickets_view_filter_model.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"

// The my-tickets view's rebuild of its filter tree over real tables filled
// from server texts: 1,000 tournament tickets, 500 cash tickets and 300 cash
// games, and ten times as many. Items are tickets, so the per-ticket cost of
// the two sizes compares directly (the goal: at the larger no more than 1.5
// times that at the smaller).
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
    const char* tag = kTags[i % 6];
    const char* second = kTags[(i / 6) % 2 == 0 ? 2 : 1];
    body += (i == 0 ? "[" : ",[") + std::to_string(100000 + i) + R"(, "Ticket", )" +
            std::to_string(i % 10 == 0 ? 1000 : 4102444800) + ", " + std::to_string(100 * (1 + i % 20)) +
            R"(, {"tags": [")" + tag + R"(", ")" + second + R"("], "trnids": []}, ")" +
            (i % 7 == 0 ? "inplay" : "active") + R"(", 1767000000])";
  }
  return body + "]}";
}

// Stakes of twenty kinds, each the minimum buy-in of some games.
std::string CashTickets(int32_t count) {
  std::string body = R"({"cgtickets": [)";
  for (int32_t i = 0; i < count; ++i) {
    const std::string stake = std::to_string(2000 * (1 + i % 20));
    body += (i == 0 ? "[" : ",[") + std::to_string(200000 + i) + R"(, "Cash", )" + stake + ", " + stake +
            ", 4102444800, " + stake + R"(, 0, 10, {"game": ")" + kGames[i % 2] + R"(", "variant": "trad"}, ")" +
            (i % 9 == 0 ? "used" : "active") + R"(", 1767000000, 0])";
  }
  return body + "]}";
}

std::string CashGames(int32_t count) {
  std::string body = R"({"cashgames": [)";
  for (int32_t i = 0; i < count; ++i) {
    const int32_t bigBlind = 100 * (1 + i % 20);
    body += (i == 0 ? "[" : ",[") + std::to_string(1000 + i) + R"(, "Game", "trad", ")" + kGames[(i / 20) % 2] +
            R"(", "NL", )" + std::to_string(bigBlind / 2) + ", " + std::to_string(bigBlind) + ", " +
            std::to_string(20 * bigBlind) + ", " + std::to_string(100 * bigBlind) + R"(, 6, "", 0])";
  }
  return body + "]}";
}

std::vector<STicketsCategory> Categories() {
  const CTndVariant parsed = Parse(R"([
    {"type": 2, "data": {"ticketsFilterItems": [{"text": "Hold'em", "ticketsFilter": {"game": "HoldEm"}},
                                                 {"text": "Omaha", "ticketsFilter": {"game": "Omaha"}}]}},
    {"type": 1, "data": {"ticketsInclusiveTags": ["jackpot", "regular", "sng"]}},
    {"type": 3, "data": {"ticketsInclusiveTags": ["sng", "regular", "turbo"], "ticketsFilterItems": [
      {"text": "Regular", "ticketsInclusiveTags": ["regular"]}, {"text": "Turbo", "ticketsInclusiveTags": ["turbo"]}]}},
    {"type": 4, "data": {"ticketsInclusiveTags": ["mtt", "freeroll", "regular", "sng"], "ticketsFilterItems": [
      {"text": "Main", "ticketsInclusiveTags": ["mtt"]}, {"text": "Freeroll", "ticketsInclusiveTags": ["freeroll"]}]}}
  ])");
  std::vector<STicketsCategory> categories;
  for (const TndVariantPtr& entry : TndRecord::Elements(parsed)) {
    STicketsCategory category;
    category.type = TndRecord::Int32Member(*entry, "type");
    category.creationData = TndRecord::Member(*entry, "data");
    categories.push_back(category);
  }
  return categories;
}

void BM_RebuildFilterModel(benchmark::State& state) {
  const int32_t scale = static_cast<int32_t>(state.range(0));
  tndpokerlib::CTndPokerDBTournamentTicketsTable tournamentTickets(nullptr, [] { return kNow; });
  tndpokerlib::CTndPokerDBCashGamesTicketsTable cashTickets(nullptr, [] { return kNow; });
  tndpokerlib::CTndPokerDBCashGamesTable cashGames(nullptr);
  tournamentTickets.ApplyTickets(Parse(TournamentTickets(1000 * scale)), false);
  cashTickets.ApplyTickets(Parse(CashTickets(500 * scale)), false);
  cashGames.ApplyCashGames(Parse(CashGames(300 * scale)));
  CTalmirLobbySDITicketsViewFilterModel::SSources sources;
  sources.tournamentTickets = &tournamentTickets;
  sources.cashTickets = &cashTickets;
  sources.cashGames = &cashGames;
  sources.now = [] { return kNow; };
  CTalmirLobbySDITicketsViewFilterModel model(sources);
  const std::vector<STicketsCategory> categories = Categories();
  for (auto _ : state) {
    model.Rebuild(categories);
    benchmark::DoNotOptimize(model.GetVisibleRows().data());
  }
  state.SetItemsProcessed(state.iterations() * 1500 * scale);
}

}  // namespace

BENCHMARK(BM_RebuildFilterModel)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
