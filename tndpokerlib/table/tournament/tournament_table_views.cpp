#include "tndpokerlib/table/tournament/tournament_table_views.h"

#include <memory>

#include "tndpokerlib/tablecore/table_control_factories.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup.h"
#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup_view.h"
#include "tndpokerlib/table/tournament/poker_mtt_rebuy_addon_popup.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup_dialog.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation.h"
#include "tndpokerlib/table/tournament/mtt_itm_coin_rain_table_animation.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_scenario.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/player_bounty_badge.h"
#include "tndpokerlib/table/tournament/poker_table_jp_pko_player_bounty_info_popup.h"

namespace tndpokerlib {

// Each view joins with one line as it is built; an empty entry leaves the
// table without that view.
void TndRegisterTournamentTableViews(STndTableControlFactories& factories) {
  factories.tournamentInfoPopup = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTournamentInfoPopup>(table);
  };
  factories.mttNotificationPopup = [](ITndPokerTable&) {
    return std::make_shared<CTndPokerMttNotificationSimplePopup>();
  };
  factories.mttBreakSimplePopup = [](ITndPokerTable&) { return std::make_shared<CTndPokerMttBreakSimplePopup>(); };
  factories.mttRebuyAddonPopup = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerMttRebuyAddonPopup>(table);
  };
  factories.tournamentPlayAgainPopup = [](ITndPokerTable& table) {
    return std::make_shared<CTournamentPlayAgainPopup>(table);
  };
  factories.mttItmBubbleAnimation = [](ITndPokerTable&) { return std::make_shared<CTndMttItmBubbleTableAnimation>(); };
  factories.mttItmCoinRain = [](ITndPokerTable&) { return std::make_shared<CTndMttItmCoinRainTableAnimation>(); };
  factories.mttPlayerContainer = [](ITndPokerTable& table) {
    return std::make_shared<CMttTablePlayerContainer>(&table);
  };
  // The knockout seats' plain bounty badge is every seat view's child.
  STndSeatChildFactories seats = TndGetSeatChildFactories();
  seats.bountyBadge = [] { return std::make_shared<CPlayerBountyBadge>(); };
  TndSetSeatChildFactories(seats);
  factories.bountyInfoPopup = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerTableJpPkoPlayerBountyInfoPopup>(&table);
  };
  factories.eliminationScene = [](ITndPokerTable& table) {
    return std::make_shared<CMttJpPkoEliminationScenario>(&table);
  };
}

}  // namespace tndpokerlib
