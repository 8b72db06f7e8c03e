#pragma once

#include "tndpokerlib/table/actions/poker_table_state_base_sit_out_ui.h"

// Sit-out state: the hero sits out (seat code 4); the sit-in button shows
// while he is in it.
class CTndPokerTableStateSittingOut : public CTndPokerTableStateBaseSitOutUI {
 public:
  void Enter(tndpokerlib::ITndPokerTableSitOutUIHandler& handler) override { ShowSitInButton(handler); }
  void Leave(tndpokerlib::ITndPokerTableSitOutUIHandler& handler) override { HideSitInButton(handler); }
};
