#include "tndpokerlib/promotions/views/promotion_controls_registration.h"

#include <memory>

#include "tndpokerlib/promotions/views/poker_loyalty_widget_ctrl.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterPromotionControls(STndTableControlFactories& factories) {
  factories.loyaltyWidget = [](ITndPokerTable&) { return std::make_shared<CTndPokerLoyaltyWidgetCtrl>(); };
}

}  // namespace tndpokerlib
