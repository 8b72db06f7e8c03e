#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/variant.h"
#include "libvint/core/window.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace doubletest {

// Posts the connection's messages to one engine window, as the client's
// windows get them.
class CWindowPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  explicit CWindowPoster(libvint::IWindow* window) : m_window(window) {}
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    return m_window->PostMessage(nullptr, id, data) == 0;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }

 private:
  libvint::IWindow* m_window;
};

// The player u1's session at the operator test double: the log-in over the
// double's HTTP, then the client's XMPP connections to its prosody, their
// messages posted to `window`, installed as the process's connection
// manager. `passUntil` runs the test's main loop until its condition holds:
// the master connection, and the monitor one when asked, logged in. A step
// that fails adds a test failure (null when no manager was made); the caller
// shuts the manager down.
inline std::shared_ptr<tndpokerlib::CXmppConnectionManager> ConnectToDouble(
    COperatorDouble& operatorDouble, libvint::IWindow* window, bool monitor,
    const std::function<bool(const std::function<bool()>&)>& passUntil) {
  auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
  tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
  if (!login.RequestToken(operatorDouble.Url("/poker/gettoken").c_str(), "T1", "client") ||
      !loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)) {
    ADD_FAILURE() << "no log-in token from the double";
    return nullptr;
  }
  auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
  if (!session->Parse(loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data)) {
    ADD_FAILURE() << "the double's token does not parse";
    return nullptr;
  }
  auto xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(std::make_shared<CWindowPoster>(window), session);
  tndpokerlib::TndSetXmppConnectionManager(xmpp);
  if (!xmpp->Connect() || !passUntil([&] {
        const auto master = xmpp->GetMasterConnection();
        const auto other = xmpp->GetMonitorConnection();
        return master && master->GetState() == tndpokerlib::XMPP_STATE_LOGGED_IN &&
               (!monitor || (other && other->GetState() == tndpokerlib::XMPP_STATE_LOGGED_IN));
      })) {
    ADD_FAILURE() << "the connections to the double's prosody did not log in";
  }
  return xmpp;
}

}  // namespace doubletest
