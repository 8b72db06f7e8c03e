#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class ITndPokerDBCashGamesTable;
}  // namespace tndpokerlib

// The cash-game page's tickets stacks: tickets grouped by the cash game they
// are good for (its stake, the filter flags, the game when it is the
// ticket's only one, the state), one card per stack. A ticket good for
// several games joins one stack per game, and its id joins each such stack
// once. Owned by the cash page; its builds run on the page's message thread
// and touch nothing of the page.
//   stacks.SetFilterItems(items);
//   auto sorted = stacks.Build(*tickets, *games, formatter, now);
class CCashGamesTicketsStacks {
 public:
  using TTicket = tndpokerlib::__SCashGamesTicketDBTableRecord__;

  struct STicketsStack {
    // The shown ticket's value (the earliest-expiring one).
    int64_t buyInAmount = 0;
    // The games' stake amount; twice the first ticket's minimum stake without a game.
    int64_t stake = 0;
    int32_t gameTypeFlags = 0;
    uint32_t flopsLeft = 0;
    std::vector<uint32_t> cashGameIds;
    TTndString<char> gameName;
    int64_t expiry = 0;
    // Each ticket once, in the order they joined; never empty.
    std::vector<uint64_t> ticketIds;
    TTndString<char> ticketName;
    // 0 active, 1 in play, 2 cleared, 3 expired.
    int32_t state = 0;
    TTndString<char> firstGameLabel;
  };

  // The page's "ticketsFilterItems" (copied).
  void SetFilterItems(const TndVariantVector& items);
  // The OR of the "internalValue" of every item whose "ticketsFilter" covers the ticket.
  int32_t GetTicketFilterMask(const TTicket& ticket) const;
  // The stacks of the tickets, sorted; used tickets and other states make none.
  // An active ticket whose expiry equals `now` stays active.
  std::vector<STicketsStack> Build(const std::vector<const TTicket*>& tickets,
                                   tndpokerlib::ITndPokerDBCashGamesTable& games,
                                   const tndpokerlib::CTndPokerCurrencyFormatter* formatter, int64_t now) const;
  // One card per ticket of the stack in join order, refreshed from the table
  // (null: the cards keep 0 and empty texts); empty for fewer than two tickets.
  static std::vector<STicketsStack> Expand(const STicketsStack& stack,
                                           tndpokerlib::ITndPokerDBCashGamesTicketsTable* table);
  // The page's order: state, a stake before none, stake, flags, game name; without stakes the ticket name.
  static bool Before(const STicketsStack& a, const STicketsStack& b);

 private:
  TndVariantVector m_filterItems;
};
