#pragma once

#include "tndpokerlib/table/actions/poker_table_state_base_sit_out_ui.h"

// Sit-out state: the hero is sitting back in (seat code 5); nothing to show.
class CTndPokerTableStateSittingIn : public CTndPokerTableStateBaseSitOutUI {};
