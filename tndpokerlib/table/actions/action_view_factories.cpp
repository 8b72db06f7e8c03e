#include "tndpokerlib/table/actions/action_view_factories.h"

#include <memory>

#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/table/actions/poker_table_hand_ranking_popup.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"
#include "tndpokerlib/table/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterActionViewFactories(STndTableControlFactories& factories) {
  factories.handRankingPopup = [](ITndPokerTable&) { return std::make_shared<CTndPokerTableHandRankingPopup>(); };
  factories.centredNotificationPanel = [] { return std::make_shared<CTndPokerTableCentredNotificationPanel>(); };
  factories.playerActionUI = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTablePlayerActionUI>(&table);
  };
}

}  // namespace tndpokerlib
