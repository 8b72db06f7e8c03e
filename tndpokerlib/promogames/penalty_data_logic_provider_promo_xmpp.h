#pragma once

#include "tndpokerlib/promogames/promo_game_request_sender.h"

namespace tandu_penalty {

// The penalty shoot-out's request sender (game id "penalty"): its play carries
// the kick zone as "target"; it has no cash-out.
// Owned by its game module; the module's window thread.
class CTndPenaltyDataLogicProviderPromoXmpp : public tndpokerlib::CTndPromoGameRequestSender {
 public:
  CTndPenaltyDataLogicProviderPromoXmpp();
};

}  // namespace tandu_penalty
