#pragma once

#include "app/lobby/lobby_view_factories.h"
#include "tndpokerlib/popups/notifications/poker_lobby_new_ticket_gift_scene.h"

// The lobby's new-ticket gift scene: the poker library's scene, given the
// award's data (110305) through the lobby's data-view interface. Owned by
// the lobby; on the lobby window's message thread.
class CTalmirLobbyNewTicketGiftScene : public tndpokerlib::CTndPokerLobbyNewTicketGiftScene,
                                       public ITalmirLobbyDataView {
 public:
  void SetViewData(const CTndVariant& data) override { SetData(data); }
};
