#include "tndpokerlib/popups/notifications/notification_view_factories.h"

#include <memory>

#include "tndpokerlib/popups/notifications/poker_system_notifications_popup.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

void TndRegisterNotificationViewFactories(STndTableControlFactories& factories) {
  factories.serverNotificationsPopup = [](ITndPokerTable&) {
    auto popup = std::make_shared<CTndPokerSystemNotificationsPopup>();
    popup->SetActionContext("table");
    return popup;
  };
}

}  // namespace tndpokerlib
