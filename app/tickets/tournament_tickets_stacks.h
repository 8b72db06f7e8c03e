#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"

// The tickets stacks of the tournament-ticket pages: tickets grouped by value,
// game-type flags and state (the tournament page also by name), one card per
// stack. The flags come from the tags the filter items claim; on the jackpot
// and sit-and-go pages a tag no item claims gives every item's bits, on the
// tournament page it ends the scan. Owned by its page; builds run on the
// page's message thread and touch nothing of the page.
//   CTournamentTicketsStacks stacks(CTournamentTicketsStacks::EKind::JackpotOrSitAndGo);
//   auto sorted = stacks.Build(*tickets, now);
class CTournamentTicketsStacks {
 public:
  using TTicket = tndpokerlib::__STournamentTicketDBTableRecord__;

  enum class EKind {
    // Jackpot sit-and-go and sit-and-go pages.
    JackpotOrSitAndGo,
    // Multi-table tournaments: grouped by name too.
    Tournament,
  };

  struct STicketsStack {
    int64_t buyInAmount = 0;
    int32_t ticketCount = 0;
    int32_t gameTypeFlags = 0;
    // The earliest expiry, and the ticket that has it (the first of equals).
    int64_t expiry = 0;
    uint64_t ticketId = 0;
    // The tickets' name; tournament page only.
    TTndString<char> name;
    // 0 active, 1 in play, 2 cleared, 3 expired.
    int32_t state = 0;
    std::vector<uint64_t> ticketIds;
  };

  explicit CTournamentTicketsStacks(EKind kind) : m_kind(kind) {}

  EKind GetKind() const { return m_kind; }
  // The page's "ticketsFilterItems" (copied).
  void SetFilterItems(const TndVariantVector& items);
  // The game-type flags of a ticket's tags, scanned in sorted order.
  int32_t GetTicketFlags(const std::vector<TTndString<char>>& tags) const;
  // The stacks, sorted; used tickets and other states make none. An active
  // ticket whose expiry equals `now` counts as expired.
  std::vector<STicketsStack> Build(const std::vector<const TTicket*>& tickets, int64_t now) const;
  // One card per ticket, earliest expiry first, then lower id; the expiry (and
  // the tournament page's name) from the table, 0 and empty without it. Empty
  // for fewer than two tickets.
  std::vector<STicketsStack> Expand(const STicketsStack& stack,
                                    tndpokerlib::ITndPokerDBTournamentTicketsTable* table) const;
  // State, then buy-in amount, then flags.
  static bool Before(const STicketsStack& a, const STicketsStack& b);

 private:
  EKind m_kind;
  TndVariantVector m_filterItems;
};
