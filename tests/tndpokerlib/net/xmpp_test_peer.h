#pragma once

#include <gloox/client.h>
#include <gloox/component.h>
#include <gloox/connectionlistener.h>
#include <gloox/messagehandler.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tndpokerlib {

// The other end of the XMPP tests: a plain gloox client (another player, or
// a second login of the same account) or the external component that plays
// the server's components and tables. Reads its stream on its own thread,
// keeps what it receives and sends what the test asks.
class CXmppTestPeer : public gloox::ConnectionListener, public gloox::MessageHandler {
 public:
  struct SReceived {
    std::string from;
    std::string body;
    bool normal;
  };

  static std::unique_ptr<CXmppTestPeer> Client(const std::string& jid, const std::string& password, uint16_t port);
  static std::unique_ptr<CXmppTestPeer> Component(const std::string& domain, const std::string& secret, uint16_t port);
  ~CXmppTestPeer() override;

  // Connects and waits for the login (or the component handshake).
  bool Connect(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void Send(const std::string& from, const std::string& to, const std::string& body);
  bool WaitForMessages(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  std::vector<SReceived> Received();

  void onConnect() override;
  void onDisconnect(gloox::ConnectionError error) override;
  bool onTLSConnect(const gloox::CertInfo&) override { return true; }
  void handleMessage(const gloox::Message& message, gloox::MessageSession* session) override;

 private:
  explicit CXmppTestPeer(std::unique_ptr<gloox::ClientBase> base);

  std::unique_ptr<gloox::ClientBase> m_base;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_disconnected{false};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_connected = false;
  std::vector<SReceived> m_received;
};

}  // namespace tndpokerlib
