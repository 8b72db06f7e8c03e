#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/string.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/net/xmpp_connection_settings.h"

namespace tndpokerlib {

class CXmppGlooxSession;

// One XMPP connection over gloox with two threads: the receive thread
// connects, logs in, reads the stream (handing each message body to the
// handler, which only classifies and posts), pings the server and reconnects
// after a lost connection, up to the settings' attempts with 109021 before
// each; the sender thread sends the queued commands as messages of type
// normal while the connection is logged in, so that commands queued during a
// reconnection go out once it is back. Every state change is posted (108994
// for the master, 108995 for the monitor); the master also posts 108993 at
// each login and 108992 when it ends for good. Session conflicts, server
// shutdowns, refused logins and session limits end it without reconnecting.
//   auto connection = std::make_shared<CXmppGlooxConnection>(settings, poster, handler);
//   connection->Open();
class CXmppGlooxConnection : public IXmppManagedConnection {
 public:
  CXmppGlooxConnection(const SXmppConnectionSettings& settings, std::shared_ptr<ITndNetMessagePoster> poster,
                       TndXmppMessageHandler onMessage);
  ~CXmppGlooxConnection() override;
  CXmppGlooxConnection(const CXmppGlooxConnection&) = delete;
  CXmppGlooxConnection& operator=(const CXmppGlooxConnection&) = delete;

  int32_t GetState() const override { return m_state.load(); }
  int32_t GetDisconnectionReason() const override { return m_reason.load(); }
  bool Send(const CTndObject& command, const TTndString<char>& address) override;
  bool Open() override;
  void Close() override;

 private:
  void ReceiveThreadMain();
  void SenderThreadMain();
  // One connection attempt, polled until it ends or the connection closes;
  // answers whether it logged in.
  bool RunSession();
  // Waits out the delay before a reconnection; false when closing.
  bool WaitBeforeReconnect();
  void OnLoggedIn();
  void SetState(int32_t state);
  void Finish(int32_t reason);
  bool SendQueued(const std::pair<TTndString<char>, TTndString<char>>& message);

  const SXmppConnectionSettings m_settings;
  const std::shared_ptr<ITndNetMessagePoster> m_poster;
  const TndXmppMessageHandler m_onMessage;
  std::atomic<int32_t> m_state{0};
  std::atomic<int32_t> m_reason{0};
  // Close raises m_closing (no more sends; the sender drains and ends), then
  // m_stopping (the receive thread ends).
  std::atomic<bool> m_closing{false};
  std::atomic<bool> m_stopping{false};
  // The receive thread's: the final reason of its last session.
  int32_t m_lastFinalReason = 0;

  // Guards the queue, the sending flag and the session pointer; the sender
  // waits on m_wake, the receive thread on it between attempts.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  // (JSON text, address), oldest first.
  std::deque<std::pair<TTndString<char>, TTndString<char>>> m_queue;
  // The sender's wake-up: set at the first login, cleared by Close.
  bool m_sendingEnabled = false;
  std::shared_ptr<CXmppGlooxSession> m_session;
  std::thread m_receiveThread;
  std::thread m_senderThread;
};

}  // namespace tndpokerlib
