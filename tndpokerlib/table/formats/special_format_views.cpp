#include "tndpokerlib/table/formats/special_format_views.h"

#include <memory>

#include "tndpokerlib/table/formats/lumora20_table_big_all_in_pre_flop_scene.h"
#include "tndpokerlib/table/formats/lumora20_table_player_container.h"
#include "tndpokerlib/table/formats/lumora20_table_players_waiting_screen.h"
#include "tndpokerlib/table/formats/lumora20_progress_to_level_up_view.h"
#include "tndpokerlib/table/formats/lumora20_table_big_pot_post_flop_scene.h"
#include "tndpokerlib/table/formats/tridora_blinds_panel.h"
#include "tndpokerlib/table/formats/tridora_extra_feature_lottery.h"
#include "tndpokerlib/table/formats/tridora_lottery.h"
#include "tndpokerlib/table/formats/tridora_lottery_waiting_screen_layout_ui.h"
#include "tndpokerlib/table/formats/tridora_table_background_labels.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterSpecialFormatViews(STndTableControlFactories& factories) {
  factories.tridoraLottery = [](ITndPokerTable& table) { return std::make_shared<CTridoraLottery>(table); };
  factories.tridoraExtraFeatureLottery = [](ITndPokerTable& table) {
    return std::make_shared<CTridoraExtraFeatureLottery>(table);
  };
  factories.tridoraWaitingScreenLayoutUI = [] { return std::make_shared<CTridoraLotteryWaitingScreenLayoutUI>(); };
  // The fast cash seats (with their equity bars), waiting screen and big all-in scene.
  factories.fastCashPlayerContainer = [](ITndPokerTable& table) {
    return std::make_shared<CLumora20TablePlayerContainer>(&table);
  };
  factories.fastCashPlayersWaitingScreen = [](ITndPokerTable&) {
    return std::make_shared<CLumora20TablePlayersWaitingScreen>();
  };
  factories.fastCashBigAllInScene = [](CLumora20CashGameTableLibBase& table) {
    return std::make_shared<CLumora20TableBigAllInPreFlopScene>(table);
  };
  factories.tridoraBlindsPanel = [](ITndPokerTable& table) { return std::make_shared<CTridoraBlindsPanel>(table); };
  factories.tridoraTableBackgroundLabels = [] { return std::make_shared<CTridoraTableBackgroundLabels>(); };
  factories.fastCashLevelUpView = [](ITndPokerTable& table) {
    return std::make_shared<CLumora20ProgressToLevelUpView>(table);
  };
  factories.fastCashBigPotScene = [](ITndPokerTable& table) {
    return std::make_shared<CLumora20TableBigPotPostFlopScene>(table);
  };
}

}  // namespace tndpokerlib
