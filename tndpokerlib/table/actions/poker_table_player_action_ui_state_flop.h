#pragma once

#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_post_flop.h"

namespace tndpokerlib {

// The flop round's state: the post-flop state as it is.
class CTndPokerTablePlayerActionUIStateFlop final : public CTndPokerTablePlayerActionUIStatePostFlop {};

}  // namespace tndpokerlib
