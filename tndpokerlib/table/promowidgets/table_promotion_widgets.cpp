#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"

#include <memory>

#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/table/promowidgets/bingo_promo_table_bingo_board_popup.h"
#include "tndpokerlib/table/promowidgets/notification_nudge_ctrl.h"
#include "tndpokerlib/table/promowidgets/poker_jp_mania_table_nudge_ctrl.h"
#include "tndpokerlib/table/promowidgets/poker_loyalty_brief_info_popup.h"
#include "tndpokerlib/table/promowidgets/poker_table_cip_widget_ctrl.h"
#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_animation.h"
#include "tndpokerlib/table/promowidgets/prize_drop_promo_table_win_popup.h"
#include "tndpokerlib/table/promowidgets/promotion_widget_control.h"
#include "tndpokerlib/table/promowidgets/tridora21_progress_bar_ctrl.h"
#include "tndpokerlib/table/promowidgets/tridora21_table_progress_nudge.h"
#include "tndpokerlib/table/promowidgets/tridora21_token_win_animation.h"
#include "tndpokerlib/table/promowidgets/tridora_boost_prize_info_popup.h"
#include "tndpokerlib/table/promowidgets/tridora_boost_promo_table_view.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterTablePromotionWidgets(STndTableControlFactories& factories) {
  factories.tridoraBoostPromoTableView = [](ITndPokerTable&) {
    return std::make_shared<CTridoraBoostPromoTableView>();
  };
  factories.tridoraBoostPrizeInfoPopup = [](ITndPokerTable&) {
    return std::make_shared<CTridoraBoostPrizeInfoPopup>();
  };
  factories.tridora21TableProgressNudge = [](ITndPokerTable&) {
    return std::make_shared<CTridora21TableProgressNudge>();
  };
  factories.tridora21TokenWinAnimation = [](ITndPokerTable&) {
    return std::make_shared<CTridora21TokenWinAnimation>();
  };
  factories.promotionWidgetControl = [](ITndPokerTable&) { return std::make_shared<CTndPromotionWidgetControl>(); };
  factories.notificationNudge = [](ITndPokerTable&) { return std::make_shared<CTndNotificationNudgeCtrl>(); };
  factories.tableCIPWidget = [](ITndPokerTable&) { return std::make_shared<CTndPokerTableCIPWidgetCtrl>(); };
  factories.jpManiaTableNudge = [](ITndPokerTable& table) {
    return std::make_shared<CTndPokerJPManiaTableNudgeCtrl>(&table);
  };
  factories.prizeDropWinPopup = [](ITndPokerTable&) { return std::make_shared<CTndPrizeDropPromoTableWinPopup>(); };
  factories.prizeDropAnimation = [](ITndPokerTable&) { return std::make_shared<CTndPrizeDropPromoTableAnimation>(); };
  factories.loyaltyPopup = [](ITndPokerTable&) { return std::make_shared<CTndPokerLoyaltyBriefInfoPopup>(); };
  factories.bingoBoard = [](ITndPokerTable& table) { return std::make_shared<CBingoPromoTableBingoBoardPopup>(table); };
  // The lobby's token-wheel banner hosts the same bar as the table's nudge.
  TndGetPromotionDetailFactories().tridora21ProgressBar = [] { return std::make_shared<CTridora21ProgressBarCtrl>(); };
}

}  // namespace tndpokerlib
