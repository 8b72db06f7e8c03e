#pragma once

#include "tndpokerlib/promotions/views/promo_game_info_popup.h"

namespace tandu_penalty {

// The penalty game's information popup: the promotion games' popup,
// announcing its showing and hiding with the penalty's own messages. Owned by
// the penalty game; its window's message thread.
class CTndPenaltyGameInfoPopup : public tndpokerlib::CTndPromoGameInfoPopup {
 public:
  CTndPenaltyGameInfoPopup();
};

}  // namespace tandu_penalty
