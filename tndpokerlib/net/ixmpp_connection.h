#pragma once

#include <cstdint>

#include "foundation/object.h"
#include "foundation/string.h"

namespace tndpokerlib {

// The states a connection reports with 108994 (master) and 108995 (monitor).
enum ETndXmppConnectionState : int32_t {
  XMPP_STATE_DISCONNECTED = 0,
  XMPP_STATE_CONNECTING = 1,
  XMPP_STATE_CONNECTED = 2,
  XMPP_STATE_LOGGED_IN = 3,
  XMPP_STATE_RECONNECTING = 4,
};

// Why a connection ended for good; 0 while it did not.
enum ETndXmppDisconnectionReason : int32_t {
  XMPP_REASON_NONE = 0,
  // The server could not be reached again within the reconnection attempts.
  XMPP_REASON_CONNECTION_LOST = 1,
  XMPP_REASON_LOGIN_FAILED = 2,
  XMPP_REASON_SESSION_CONFLICT = 3,
  XMPP_REASON_SERVER_SHUTDOWN = 4,
  XMPP_REASON_DAILY_SESSION_LIMIT = 5,
  XMPP_REASON_WEEKLY_SESSION_LIMIT = 6,
  XMPP_REASON_MONTHLY_SESSION_LIMIT = 7,
};

// One XMPP connection of the session, as the command senders and the
// services see it. Any thread.
class IXmppConnection {
 public:
  virtual ~IXmppConnection() = default;

  // ETndXmppConnectionState.
  virtual int32_t GetState() const = 0;
  // ETndXmppDisconnectionReason.
  virtual int32_t GetDisconnectionReason() const = 0;
  // Prints the command as compact JSON and queues it with its address for the
  // sender thread, which sends it as one message of type normal once the
  // connection is logged in. True means queued, not delivered; false (nothing
  // queued) before the connection first connected and after it was closed.
  virtual bool Send(const CTndObject& command, const TTndString<char>& address) = 0;
};

}  // namespace tndpokerlib
