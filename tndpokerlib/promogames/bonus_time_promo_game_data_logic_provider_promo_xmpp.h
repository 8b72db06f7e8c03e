#pragma once

#include "tndpokerlib/promogames/promo_game_request_sender.h"

namespace tndpokerlib {

// The bonus-time request sender (game id "bonustime"): rounds are named by
// their token, not by a tier; the login carries the token only when the game
// has one; it has no cash-out.
// Owned by its game module; the module's window thread.
class CBonusTimePromoGameDataLogicProviderPromoXmpp : public CTndPromoGameRequestSender {
 public:
  CBonusTimePromoGameDataLogicProviderPromoXmpp();
};

}  // namespace tndpokerlib
