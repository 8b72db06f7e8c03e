#pragma once

#include "tndpokerlib/promogames/promo_game_request_sender.h"

namespace tandu_ragstoriches {

// The rags-to-riches request sender (game id "ragstoriches"): a play opens a
// round without "target" and picks an item with one; it has no cash-out.
// Owned by its game module; the module's window thread.
class CTndRagsToRichesDataLogicProviderPromoXmpp : public tndpokerlib::CTndPromoGameRequestSender {
 public:
  CTndRagsToRichesDataLogicProviderPromoXmpp();
};

}  // namespace tandu_ragstoriches
