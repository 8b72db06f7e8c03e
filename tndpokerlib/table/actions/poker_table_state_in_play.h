#pragma once

#include "tndpokerlib/table/actions/poker_table_state_base_sit_out_ui.h"

// Sit-out state: the hero plays (seat codes 0 to 3); no sit-in button.
class CTndPokerTableStateInPlay : public CTndPokerTableStateBaseSitOutUI {
 public:
  void Enter(tndpokerlib::ITndPokerTableSitOutUIHandler& handler) override { HideSitInButton(handler); }
};
