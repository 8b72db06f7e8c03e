#pragma once

#include <functional>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/net/xmpp_connection_settings.h"

namespace tndpokerlib {

// Receives each message body with the sender's full address, on the
// connection's receive thread.
using TndXmppMessageHandler = std::function<void(const TTndString<char>& body, const TTndString<char>& fromJid)>;

// A connection the manager can open and close (CXmppGlooxConnection in the
// client, a recorder in tests).
class IXmppManagedConnection : public IXmppConnection {
 public:
  ~IXmppManagedConnection() override = default;

  // Starts connecting in the background; false when it cannot start.
  virtual bool Open() = 0;
  // Sends what is queued while logged in, then disconnects and joins the
  // connection's threads; afterwards Send answers false. Not on the
  // connection's own threads.
  virtual void Close() = 0;
};

using TndXmppConnectionFactory = std::function<std::shared_ptr<IXmppManagedConnection>(
    const SXmppConnectionSettings& settings, std::shared_ptr<ITndNetMessagePoster> poster,
    TndXmppMessageHandler onMessage)>;

}  // namespace tndpokerlib
