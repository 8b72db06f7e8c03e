#pragma once

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/eventhandler.h>
#include <gloox/loghandler.h>
#include <gloox/messagehandler.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/net/xmpp_connection_settings.h"

namespace tndpokerlib {

// What a session tells its connection, on the thread that polls it.
struct SXmppGlooxSessionEvents {
  std::function<void()> onLoggedIn;
  std::function<void(const TTndString<char>& body, const TTndString<char>& fromJid)> onMessage;
};

// One attempt of a connection: a gloox client that connects, logs in, sends
// presence, answers pings and hands message bodies on. The connection's
// receive thread creates, polls and destroys it; SendMessage may be called
// from the sender thread meanwhile. gloox's log reaches the client log only
// from warnings up, with the account's secrets taken out.
class CXmppGlooxSession : public gloox::ConnectionListener,
                          public gloox::MessageHandler,
                          public gloox::EventHandler,
                          public gloox::LogHandler {
 public:
  CXmppGlooxSession(const SXmppConnectionSettings& settings, SXmppGlooxSessionEvents events);
  ~CXmppGlooxSession() override;
  CXmppGlooxSession(const CXmppGlooxSession&) = delete;
  CXmppGlooxSession& operator=(const CXmppGlooxSession&) = delete;

  // Opens the TCP connection and starts the stream; false when it failed at once.
  bool Connect();
  // Reads what arrived within the time; false once the connection ended.
  bool Poll(int32_t timeoutMs);
  // Sends an XMPP ping when due and tells whether the server stopped
  // answering: the last ping went unanswered past its time-out, or the
  // login did not complete within its own.
  bool IsUnresponsive(int64_t nowMs);
  bool SendMessage(const TTndString<char>& body, const TTndString<char>& to);
  void Disconnect();

  bool IsLoggedIn() const { return m_loggedIn.load(); }
  // After the end: the ETndXmppDisconnectionReason that ends the connection
  // for good, or 0 when reconnecting may help.
  int32_t GetFinalReason() const { return m_finalReason; }

  void onConnect() override;
  void onDisconnect(gloox::ConnectionError error) override;
  bool onTLSConnect(const gloox::CertInfo& info) override;
  void handleMessage(const gloox::Message& message, gloox::MessageSession* session) override;
  void handleEvent(const gloox::Event& event) override;
  void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;

 private:
  SXmppConnectionSettings m_settings;
  SXmppGlooxSessionEvents m_events;
  std::unique_ptr<gloox::Client> m_client;
  // Keeps the sender thread's sends apart from the client's teardown.
  std::mutex m_sendMutex;
  std::atomic<bool> m_loggedIn{false};
  std::atomic<bool> m_ended{false};
  int32_t m_finalReason = 0;
  int64_t m_startMs = -1;
  int64_t m_lastPingMs = -1;
  bool m_pingOutstanding = false;
};

// The ETndXmppDisconnectionReason a stream error of the server stands for;
// 0 for errors after which reconnecting may help.
int32_t TndXmppReasonOfStreamError(gloox::StreamError error, const std::string& text);
// The same for how a connection ended; `streamReason` is the stream error's.
int32_t TndXmppReasonOfConnectionError(gloox::ConnectionError error, int32_t streamReason);

}  // namespace tndpokerlib
