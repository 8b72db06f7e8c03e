#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/user_activity_tracker.h"

namespace libvint {
class CEventListener;
}

namespace tndpokerlib {
class CTndHttpListener2;
class CTndPlatformLogin;
class CXmppConnectionManager;
class ITndNetMessagePoster;
}  // namespace tndpokerlib

// What the login manager uses of the rest of the client; the service
// container fills it with the real services, tests with their own.
struct STalmirLoginManagerContext {
  std::shared_ptr<tndpokerlib::ITndNetMessagePoster> poster;
  // A client for one login request; the HTTP pool's in the client.
  std::function<std::shared_ptr<tndpokerlib::CTndHttpListener2>()> httpClient;
  std::function<std::shared_ptr<tndpokerlib::CXmppConnectionManager>()> xmppManager;
  TTndString<char> clientId;
  // Ends the session when the player stayed idle (the container's logout).
  std::function<void()> logout;
};

// The login manager: a service the container keeps for the whole run. It
// turns a login ticket (109000) into the platform login, one at a time,
// repeats the login with the identity the first-login view made (109002),
// and once the data store has parsed a session (108998) posts 108701 and
// connects XMPP. A session whose connection was lost (108992 with reason 1)
// is kept, and the lobby's request to connect again (210366) hands it to the
// data store once more, which connects again with a fresh round of attempts;
// without one the request ends as a failed login. It posts 108197 once for
// each session that ends, and logs the player out after the configuration's
// "idleLogoutMinutes" without input, measured on the platform's monotonic
// clock. Messages arrive on the main window's message thread;
// MarkUserActivity and CheckIdle may be called from any thread. Tickets and
// tokens never reach the log.
//   container.RegisterService(kTalmirLoginManagerGuid, std::make_shared<CTalmirLoginManager>(context));
class CTalmirLoginManager : public tndpokerlib::ITndPokerLibService, public tndpokerlib::ITndUserActivityTracker {
 public:
  explicit CTalmirLoginManager(STalmirLoginManagerContext context);
  ~CTalmirLoginManager() override;

  // Reads "gettoken" and "idleLogoutMinutes" from the client configuration;
  // with an idle time and a running engine, CheckIdle runs at every frame.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void MarkUserActivity() override;
  // Logs out a session idle for longer than the configured time; true when it
  // did.
  bool CheckIdle();

  bool IsLoginPending() const;
  bool HasSession() const;

 private:
  void OnLoginTicket(const TTndString<char>& ticket);
  void OnIdentityCreated(const CTndVariant& identity);
  void OnSessionReceived(const CTndVariant& reply);
  void OnLoginEnded();
  void OnSessionLost(int32_t reason);
  void OnReconnectRequest();
  // Makes a new platform login on a fresh client; false when the address is
  // refused or no client can be had. The caller holds m_mutex.
  bool PrepareLogin();

  STalmirLoginManagerContext m_context;
  mutable std::mutex m_mutex;
  TTndString<char> m_loginAddress;
  int64_t m_idleLogoutNs = 0;
  // The ticket of the last login, for the repeat with the player's identity.
  TTndString<char> m_loginString;
  bool m_pending = false;
  bool m_session = false;
  // The platform's reply of the current session, kept past a lost
  // connection for the request to connect again; empty otherwise.
  CTndVariant m_sessionReply;
  int64_t m_lastActivityNs = 0;
  std::unique_ptr<tndpokerlib::CTndPlatformLogin> m_login;
  std::shared_ptr<libvint::CEventListener> m_frameListener;
};

// The GUID the container keeps the login manager under.
inline constexpr const char* kTalmirLoginManagerGuid = "5b0f3d4e-8c1a-4e7b-9a62-3f1d2c7e8b90";
