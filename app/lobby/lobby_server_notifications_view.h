#pragma once

#include "foundation/string.h"

class CTndVariant;

namespace tndpokerlib {
struct STndServerNotificationData;
}

// What the lobby hands the server notifications popup (the view the lobby's
// factories make as "CTndPokerSystemNotificationsPopup"): its scope before
// Create, the records of the flash pushes and the in-app notifications of
// the services. Called on the lobby window's message thread.
class ITalmirLobbyServerNotificationsView {
 public:
  virtual ~ITalmirLobbyServerNotificationsView() = default;

  virtual void SetScope(const TTndString<char>& scope) = 0;
  // The popup checks the subject against its helper table before queueing.
  virtual void Enqueue(const tndpokerlib::STndServerNotificationData& notification) = 0;
  // The payload of VRM_TNDPOKERLIB_SHOW_NOTIFICATION, read by the popup.
  virtual void AddNotification(const CTndVariant& payload) = 0;
};
