#pragma once

#include <cstdint>

#include "app/selectors/lobby_game_selector_sub_page.h"
#include "app/tickets/tickets_filter_entry.h"

namespace libvint {
class CDisplayObject;
}

// A category page of the my-tickets view (cash games, jackpot sit-and-go,
// sit-and-go, tournaments): a sub-page that shows the tickets the view's
// filter hands it. The view makes it through the category page factories,
// gives it the category's creation data, its pages container and Create,
// shows one page at a time and hands it every message it does not consume.
// Owned by the view; called on the lobby window's message thread with the
// view's stage locked.
class ITicketsCategoryView : public ILobbyGameSelectorSubPage {
 public:
  ~ITicketsCategoryView() override = default;

  // The tickets to show, a snapshot the page may keep; null hands over no
  // list (the page keeps what it shows). True when the page uses the kind.
  virtual bool SetTournamentTicketsFilter(const TTournamentTicketList& tickets) = 0;
  virtual bool SetCashGamesTicketsFilter(const TCashTicketList& tickets) = 0;
  // Where the page lays itself out; borrowed.
  virtual void SetPagesContainer(libvint::CDisplayObject* container) = 0;
  // Opens the ticket's details; false for 0 and for an id no ticket has.
  virtual bool ShowTicketDetails(uint64_t ticketId) = 0;
};
