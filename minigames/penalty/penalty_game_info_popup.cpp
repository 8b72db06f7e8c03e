#include "minigames/penalty/penalty_game_info_popup.h"

#include "minigames/minigames_message_ids.h"

namespace tandu_penalty {

CTndPenaltyGameInfoPopup::CTndPenaltyGameInfoPopup()
    : tndpokerlib::CTndPromoGameInfoPopup(VRM_TNDPOKERLIB_PENALTY_INFO_POPUP_SHOWN,
                                          VRM_TNDPOKERLIB_PENALTY_INFO_POPUP_HIDDEN) {}

}  // namespace tandu_penalty
