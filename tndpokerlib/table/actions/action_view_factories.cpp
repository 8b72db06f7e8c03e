#include "tndpokerlib/table/actions/action_view_factories.h"

#include <memory>

#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"
#include "tndpokerlib/table/actions/poker_table_chat_popup.h"
#include "tndpokerlib/table/actions/poker_play_table_slide_menu.h"
#include "tndpokerlib/table/actions/poker_table_action_highlight_border.h"
#include "tndpokerlib/table/actions/poker_table_buttons_side_bar.h"
#include "tndpokerlib/table/actions/poker_table_hand_ranking_popup.h"
#include "tndpokerlib/table/actions/poker_table_info_ctrl.h"
#include "tndpokerlib/table/actions/poker_table_leave_sit_out_ui.h"
#include "tndpokerlib/table/actions/poker_table_manual_time_bank_button.h"
#include "tndpokerlib/table/actions/poker_table_player_action_ui.h"
#include "tndpokerlib/table/actions/windows_tiling_popup.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterActionViewFactories(STndTableControlFactories& factories) {
  factories.handRankingPopup = [](ITndPokerTable&) { return std::make_shared<CTndPokerTableHandRankingPopup>(); };
  factories.centredNotificationPanel = [] { return std::make_shared<CTndPokerTableCentredNotificationPanel>(); };
  factories.playerActionUI = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTablePlayerActionUI>(&table);
  };
  factories.manualTimeBankButton = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTableManualTimeBankButton>(&table);
  };
  factories.infoCtrl = [](ITndPokerTable& table) { return std::make_shared<CTndPokerTableInfoCtrl>(&table); };
  factories.highlightBorder = [](ITndPokerTable&) { return std::make_shared<CTndPokerTableActionHighlightBorder>(); };
  factories.slideMenu = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerPlayTableSlideMenu>(&table, TndGetSessionDataTable());
  };
  factories.leaveSitOutPopup = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTableLeaveSitOutUI>(&table);
  };
  factories.sideBar = [](ITndPokerTable& table) { return std::make_shared<CTndPokerTableButtonsSideBar>(&table); };
  factories.chatPopup = [](ITndPokerTable& table) { return std::make_shared<CTndPokerTableChatPopup>(&table); };
  factories.tilingPopup = [](ITndPokerTable& table) {
    const auto parameters = table.GetTableParameters();
    return std::make_shared<CTndWindowsTilingPopup>(parameters ? static_cast<int64_t>(parameters->moduleId) : 0);
  };
}

}  // namespace tndpokerlib
