#include "tndpokerlib/table/actions/poker_table_player_action_ui_state_pre_flop.h"

#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"
#include "tndpokerlib/table/actions/poker_table_player_bet_ui.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

void CTndPokerTablePlayerActionUIStatePreFlop::ShowBetOrRaise(
    CTndPokerTablePlayerActionUI& panel, CTndPokerDataTableState& state, const std::vector<int64_t>& serverPresets,
    const std::vector<STndQuickBetPreset>& configuredPresets) {
  CTndPokerTablePlayerBetUI* entry = GetBetUI(panel);
  ITndPokerTable* table = GetTable(&panel);
  const CTndPokerTableDataPlayerState* hero = state.GetHeroPlayerState();
  if (entry != nullptr && serverPresets.size() == 4 && configuredPresets.size() != 4 && table != nullptr &&
      !table->IsPotLimit() && hero != nullptr) {
    const CTndStageLock lock(panel.GetStage());
    const int64_t bigBlind = state.GetBigBlind();
    const int64_t heroRoundBet = hero->GetBet();
    if (TndAddSaturated(bigBlind, bigBlind) < TndAddSaturated(heroRoundBet, m_minBet)) {
      SetPostFlopFallbacks(*entry, serverPresets, m_maxBet);
    } else {
      entry->SetQuickBet(0, TndSubtractSaturated(2 * bigBlind, heroRoundBet), "2x");
      entry->SetQuickBet(1, TndSubtractSaturated(3 * bigBlind, heroRoundBet), "3x");
      entry->SetQuickBet(2, TndSubtractSaturated(4 * bigBlind, heroRoundBet), "4x");
      entry->SetQuickBet(3, m_maxBet, "allIn");
    }
  }
  CTndPokerTablePlayerActionUIStateBase::ShowBetOrRaise(panel, state, serverPresets, configuredPresets);
}

}  // namespace tndpokerlib
