#pragma once

#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_base.h"

namespace tndpokerlib {

// The pre-flop round: without presets of the player's setup, two, three and
// four big blinds and all in while the pot is unraised, else half, three
// quarters and the pot of the server's presets and all in.
class CTndPokerTablePlayerActionUIStatePreFlop : public CTndPokerTablePlayerActionUIStateBase {
 public:
  void ShowBetOrRaise(CTndPokerTablePlayerActionUI& panel, CTndPokerDataTableState& state,
                      const std::vector<int64_t>& serverPresets,
                      const std::vector<STndQuickBetPreset>& configuredPresets) override;
};

}  // namespace tndpokerlib
