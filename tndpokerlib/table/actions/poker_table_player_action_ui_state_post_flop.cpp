#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_post_flop.h"

#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

void CTndPokerTablePlayerActionUIStatePostFlop::ShowBetOrRaise(
    CTndPokerTablePlayerActionUI& panel, CTndPokerDataTableState& state, const std::vector<int64_t>& serverPresets,
    const std::vector<STndQuickBetPreset>& configuredPresets) {
  CTndPokerTablePlayerBetUI* entry = GetBetUI(panel);
  ITndPokerTable* table = GetTable(&panel);
  if (entry != nullptr && serverPresets.size() == 4 && configuredPresets.size() != 4 && table != nullptr &&
      !table->IsPotLimit()) {
    const CTndStageLock lock(panel.GetStage());
    SetPostFlopFallbacks(*entry, serverPresets, m_maxBet);
  }
  CTndPokerTablePlayerActionUIStateBase::ShowBetOrRaise(panel, state, serverPresets, configuredPresets);
}

}  // namespace tndpokerlib
