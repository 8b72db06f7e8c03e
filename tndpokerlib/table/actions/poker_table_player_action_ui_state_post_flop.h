#pragma once

#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_base.h"

namespace tndpokerlib {

// A round after the deal of the flop: without presets of the player's setup,
// half, three quarters and the pot of the server's presets and all in. The
// flop, turn, river and showdown states add nothing to it.
class CTndPokerTablePlayerActionUIStatePostFlop : public CTndPokerTablePlayerActionUIStateBase {
 public:
  void ShowBetOrRaise(CTndPokerTablePlayerActionUI& panel, CTndPokerDataTableState& state,
                      const std::vector<int64_t>& serverPresets,
                      const std::vector<STndQuickBetPreset>& configuredPresets) override;
};

}  // namespace tndpokerlib
