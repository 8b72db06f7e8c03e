#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/net/ixmpp_managed_connection.h"
#include "tndpokerlib/net/xmpp_connection_settings.h"

namespace tndpokerlib {

// The client's XMPP channel: the master connection of the session and, when
// the session carries a monitor account, the monitor connection; every
// incoming message goes through the classifier. The command senders read its
// shut-down flag, its connections and its session. Any thread.
//   auto manager = std::make_shared<CXmppConnectionManager>(poster, session);
//   TndSetXmppConnectionManager(manager);
//   manager->Connect();   // after the platform login filled the session
class CXmppConnectionManager {
 public:
  // Without a factory the connections are CXmppGlooxConnection.
  CXmppConnectionManager(std::shared_ptr<ITndNetMessagePoster> poster, std::shared_ptr<ITndPokerTokenData> session,
                         TndXmppConnectionFactory factory = {});
  ~CXmppConnectionManager();
  CXmppConnectionManager(const CXmppConnectionManager&) = delete;
  CXmppConnectionManager& operator=(const CXmppConnectionManager&) = delete;

  // What every connection takes besides its account (delays, certificates).
  void SetConnectionSettings(const SXmppConnectionSettings& settings);
  SXmppConnectionSettings GetConnectionSettings() const;
  // The data store's flash-notification counter, for the classifier.
  void SetFlashNotificationCounter(std::function<int64_t()> counter);

  // Opens the master connection (and the monitor one) with the session's
  // accounts, closing earlier ones first. False when shut down, when the
  // session has no master account or when it cannot start.
  bool Connect();
  // With `sendLogoutCommand` a "logout" command goes to the status component
  // first; with `closeConnections` both connections are closed and 108992 is
  // posted with the master's reason.
  void Logout(bool sendLogoutCommand, bool closeConnections);
  // Raises the shut-down flag (never cleared) and closes both connections.
  void Shutdown();

  bool IsShutDown() const { return m_shutDown.load(); }
  bool IsShuttingDown() const { return IsShutDown(); }
  // Null before Connect and after the connections were closed.
  std::shared_ptr<IXmppConnection> GetMasterConnection() const;
  std::shared_ptr<IXmppConnection> GetMonitorConnection() const;
  std::shared_ptr<ITndPokerTokenData> GetTokenData() const { return m_session; }

 private:
  std::shared_ptr<IXmppManagedConnection> MakeConnection(const SXmppAccount& account, bool master);
  void HandleMessage(const TTndString<char>& body, const TTndString<char>& fromJid);
  void CloseConnections();

  std::shared_ptr<ITndNetMessagePoster> m_poster;
  std::shared_ptr<ITndPokerTokenData> m_session;
  TndXmppConnectionFactory m_factory;
  std::atomic<bool> m_shutDown{false};
  // Guards the members below; never held while a connection opens or closes.
  mutable std::mutex m_mutex;
  SXmppConnectionSettings m_settings;
  std::function<int64_t()> m_flashCounter;
  std::shared_ptr<IXmppManagedConnection> m_master;
  std::shared_ptr<IXmppManagedConnection> m_monitor;
};

// The process-wide manager the command senders use; the service container
// sets it when it creates the manager. Null until then.
std::shared_ptr<CXmppConnectionManager> TndGetXmppConnectionManager();
void TndSetXmppConnectionManager(std::shared_ptr<CXmppConnectionManager> manager);

}  // namespace tndpokerlib
