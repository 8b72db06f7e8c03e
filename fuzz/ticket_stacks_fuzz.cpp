// A JSON object whose "tourtickets", "cgtickets" and "cashgames" go through
// the real tournament tickets, cash tickets and cash games tables as the
// server's lists, and whose "items" become the pages' filter items; then
// every page kind's stacks are built from the tables' tickets and expanded,
// and a list provider counts the rows of each. No crash, leak, undefined
// behaviour or escaping exception; every stack lists each ticket once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/tickets/cash_games_tickets_list_view_data_provider.h"
#include "app/tickets/cash_games_tickets_stacks.h"
#include "app/tickets/tournament_tickets_list_view_data_provider.h"
#include "app/tickets/tournament_tickets_stacks.h"
#include "foundation/defparser/def_parser_exception.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"

namespace {

constexpr int64_t kNow = 1790000000;

// The page side a provider reads: the stacks built here.
template <class TStack>
class CStacks : public ITicketsStacksSource<TStack> {
 public:
  void LockStacks() override {}
  void UnlockStacks() override {}
  const std::vector<TStack>& GetDisplayedStacks() const override { return stacks; }
  std::vector<TStack> stacks;
};

template <class TStack>
void CheckOnce(const std::vector<TStack>& stacks) {
  for (const TStack& stack : stacks) {
    const std::set<uint64_t> distinct(stack.ticketIds.begin(), stack.ticketIds.end());
    if (stack.ticketIds.empty() || distinct.size() != stack.ticketIds.size()) std::abort();
  }
}

CTndVariant ProviderDefinitions() {
  CTndVariant definitions;
  tnddefparser::CTndDefinitionParser2 parser(R"({"fDataProviderConfig": {}, "fItemLandscape": {"type": "framelayout"},
    "fEmptyBottomItemLandscape": {"type": "framelayout"}})",
                                             -1);
  parser.ParseVariant(definitions);
  return definitions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CTndVariant input;
  // A text the parser refuses is no server message: the tables never see it.
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(input);
  } catch (const tnddefparser::CTndDefParserException&) {
    return 0;
  }
  if (!TndRecord::IsMap(input)) return 0;
  tndpokerlib::CTndPokerDBTournamentTicketsTable tournamentTickets(nullptr, [] { return kNow; });
  tndpokerlib::CTndPokerDBCashGamesTicketsTable cashTickets(nullptr, [] { return kNow; });
  tndpokerlib::CTndPokerDBCashGamesTable cashGames(nullptr);
  tournamentTickets.ApplyTickets(input, false);
  cashTickets.ApplyTickets(input, false);
  cashGames.ApplyCashGames(input);
  const TndVariantVector& items = TndRecord::ListMember(input, "items");

  std::vector<tndpokerlib::__SCashGamesTicketDBTableRecord__> cashRecords;
  cashTickets.GetTickets(cashRecords, 0, "", "", false);
  std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*> cashList;
  for (const auto& record : cashRecords) cashList.push_back(&record);
  CCashGamesTicketsStacks cash;
  cash.SetFilterItems(items);
  CStacks<CCashGamesTicketsStacks::STicketsStack> cashStacks;
  cashStacks.stacks = cash.Build(cashList, cashGames, nullptr, kNow);
  CheckOnce(cashStacks.stacks);
  if (!cashStacks.stacks.empty()) CheckOnce(CCashGamesTicketsStacks::Expand(cashStacks.stacks.front(), &cashTickets));

  std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*> tournamentList;
  std::vector<tndpokerlib::__STournamentTicketDBTableRecord__> tournamentRecords;
  // The table's lists hold each ticket once, however often the reply named it.
  std::set<uint32_t> listed;
  for (const TndVariantPtr& row : TndRecord::ListMember(input, "tourtickets")) {
    const uint32_t id = row ? TndRecord::UInt32(TndRecord::Element(*row, 0)) : 0;
    tndpokerlib::__STournamentTicketDBTableRecord__ record;
    if (listed.insert(id).second && tournamentTickets.GetTicket(id, record)) tournamentRecords.push_back(record);
  }
  for (const auto& record : tournamentRecords) tournamentList.push_back(&record);
  STalmirSelectorServices services;
  const CTndVariant definitions = ProviderDefinitions();
  CCashGamesTicketsListViewDataProvider cashProvider(&cashStacks, services, nullptr);
  if (cashProvider.LoadDefinition(definitions, "f")) cashProvider.GetCount();
  for (const auto kind :
       {CTournamentTicketsStacks::EKind::JackpotOrSitAndGo, CTournamentTicketsStacks::EKind::Tournament}) {
    CTournamentTicketsStacks tournament(kind);
    tournament.SetFilterItems(items);
    CStacks<CTournamentTicketsStacks::STicketsStack> stacks;
    stacks.stacks = tournament.Build(tournamentList, kNow);
    CheckOnce(stacks.stacks);
    if (!stacks.stacks.empty()) CheckOnce(tournament.Expand(stacks.stacks.front(), &tournamentTickets));
    CTournamentTicketsListViewDataProvider provider(CTournamentTicketsListViewDataProvider::EKind::Tournament, &stacks,
                                                    services, nullptr);
    if (provider.LoadDefinition(definitions, "f")) provider.GetCount();
  }
  return 0;
}
