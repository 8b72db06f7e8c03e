#include "tests/tndpokerlib/net/xmpp_test_peer.h"

#include <gloox/message.h>
#include <gloox/presence.h>

namespace tndpokerlib {

std::unique_ptr<CXmppTestPeer> CXmppTestPeer::Client(const std::string& jid, const std::string& password,
                                                     uint16_t port) {
  auto client = std::make_unique<gloox::Client>(gloox::JID(jid), password, port);
  client->setServer("127.0.0.1");
  client->setTls(gloox::TLSOptional);
  return std::unique_ptr<CXmppTestPeer>(new CXmppTestPeer(std::move(client)));
}

std::unique_ptr<CXmppTestPeer> CXmppTestPeer::Component(const std::string& domain, const std::string& secret,
                                                        uint16_t port) {
  auto component = std::make_unique<gloox::Component>(gloox::XMLNS_COMPONENT_ACCEPT, "127.0.0.1", domain, secret, port);
  return std::unique_ptr<CXmppTestPeer>(new CXmppTestPeer(std::move(component)));
}

CXmppTestPeer::CXmppTestPeer(std::unique_ptr<gloox::ClientBase> base) : m_base(std::move(base)) {
  m_base->registerConnectionListener(this);
  m_base->registerMessageHandler(this);
}

CXmppTestPeer::~CXmppTestPeer() {
  m_stop.store(true);
  if (m_thread.joinable()) m_thread.join();
  if (auto* client = dynamic_cast<gloox::Client*>(m_base.get())) {
    client->disconnect();
  } else if (auto* component = dynamic_cast<gloox::Component*>(m_base.get())) {
    component->disconnect();
  }
}

bool CXmppTestPeer::Connect(std::chrono::milliseconds timeout) {
  if (!m_base->connect(false)) return false;
  m_thread = std::thread([this] {
    while (!m_stop.load() && !m_disconnected.load()) m_base->recv(50000);
  });
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [this] { return m_connected || m_disconnected.load(); }) && m_connected;
}

void CXmppTestPeer::Send(const std::string& from, const std::string& to, const std::string& body) {
  gloox::Message message(gloox::Message::Normal, gloox::JID(to), body);
  if (!from.empty()) message.setFrom(gloox::JID(from));
  m_base->send(message);
}

bool CXmppTestPeer::WaitForMessages(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
}

std::vector<CXmppTestPeer::SReceived> CXmppTestPeer::Received() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

void CXmppTestPeer::onConnect() {
  if (dynamic_cast<gloox::Client*>(m_base.get()) != nullptr) {
    m_base->send(gloox::Presence(gloox::Presence::Available, gloox::JID()));
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = true;
  }
  m_changed.notify_all();
}

void CXmppTestPeer::onDisconnect(gloox::ConnectionError) {
  m_disconnected.store(true);
  m_changed.notify_all();
}

void CXmppTestPeer::handleMessage(const gloox::Message& message, gloox::MessageSession*) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.push_back({message.from().full(), message.body(), message.subtype() == gloox::Message::Normal});
  }
  m_changed.notify_all();
}

}  // namespace tndpokerlib
