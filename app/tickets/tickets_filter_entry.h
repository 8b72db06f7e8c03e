#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"

// The ticket lists the filter model hands its entries and the category pages:
// immutable snapshots that keep the ticket copies they point at alive, so a
// page never reads a list a rebuild has freed, and a new rebuild always gives
// a new pointer. Null means no list applies.
using TTournamentTicketList =
    std::shared_ptr<const std::vector<const tndpokerlib::__STournamentTicketDBTableRecord__*>>;
using TCashTicketList = std::shared_ptr<const std::vector<const tndpokerlib::__SCashGamesTicketDBTableRecord__*>>;

// One node of the tickets filter tree: a category's section (level 0), a
// filter item (level 1) or a buy-in group of a cash item (level 2). Ids are
// numbered from 1 in creation order. Children are owned through unique
// pointers, so parent pointers and the visible rows keep valid addresses
// while the tree grows. Owned by the filter model; read and changed on the
// window message thread under the stage lock.
struct STicketsFilterEntry {
  // Open or chosen: drawn in the selected colour and taken by the selectors.
  bool IsHighlighted() const { return open || chosen; }
  // Its own tickets' count: tournament tickets when tag-based, else cash tickets.
  int32_t TicketCount() const;
  // The active count, or the ticket count when only active tickets are not counted.
  int32_t DisplayedCount(bool activeOnly) const { return activeOnly ? activeCount : TicketCount(); }

  TTndString<char> langId;
  TTndString<char> text;
  int64_t id = 0;
  STicketsFilterEntry* parent = nullptr;
  TTournamentTicketList tournamentTickets;
  TCashTicketList cashTickets;
  bool tagBased = false;
  bool chosen = false;
  bool open = false;
  bool lastChild = false;
  int32_t level = 0;
  int32_t categoryType = -1;
  std::vector<std::unique_ptr<STicketsFilterEntry>> children;
  int32_t activeCount = 0;
};
