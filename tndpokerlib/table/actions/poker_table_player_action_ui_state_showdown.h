#pragma once

#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_post_flop.h"

namespace tndpokerlib {

// The state after the river: the post-flop state as it is.
class CTndPokerTablePlayerActionUIStateShowdown final : public CTndPokerTablePlayerActionUIStatePostFlop {};

}  // namespace tndpokerlib
