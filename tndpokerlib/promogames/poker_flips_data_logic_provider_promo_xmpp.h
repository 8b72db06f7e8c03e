#pragma once

#include "tndpokerlib/promogames/promo_game_request_sender.h"

namespace tandu_pokerflips {

// The poker flips' request sender (game ids "pokerflips" and "lumoraflips"):
// the one game that cashes out; its restore state and finish copy their
// values with the types the game gave.
// Owned by its game module; the module's window thread.
class CTndPokerFlipsDataLogicProviderPromoXmpp : public tndpokerlib::CTndPromoGameRequestSender {
 public:
  CTndPokerFlipsDataLogicProviderPromoXmpp();
};

}  // namespace tandu_pokerflips
