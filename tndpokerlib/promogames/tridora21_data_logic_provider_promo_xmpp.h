#pragma once

#include "tndpokerlib/promogames/promo_game_request_sender.h"

namespace tandu_tridora21 {

// The token wheel's request sender (game id "tridora21"): its play names the
// spin in "restoreState"; it has no cash-out.
// Owned by its game module; the module's window thread.
class CTridora21DataLogicProviderPromoXmpp : public tndpokerlib::CTndPromoGameRequestSender {
 public:
  CTridora21DataLogicProviderPromoXmpp();
};

}  // namespace tandu_tridora21
