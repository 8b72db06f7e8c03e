#pragma once

#include "tndpokerlib/table/actions/poker_table_state_base_sit_out_ui.h"

// Sit-out state: the hero waits for the big blind (seat code 6); nothing to show.
class CTndPokerTableStateWaitingForBigBlind : public CTndPokerTableStateBaseSitOutUI {};
