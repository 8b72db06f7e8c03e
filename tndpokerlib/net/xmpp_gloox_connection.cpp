#include "tndpokerlib/net/xmpp_gloox_connection.h"

#include <chrono>

#include "foundation/json.h"
#include "foundation/variant.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/net/internal/xmpp_gloox_session.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kPollMs = 100;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CXmppGlooxConnection::CXmppGlooxConnection(const SXmppConnectionSettings& settings,
                                           std::shared_ptr<ITndNetMessagePoster> poster,
                                           TndXmppMessageHandler onMessage)
    : m_settings(settings), m_poster(std::move(poster)), m_onMessage(std::move(onMessage)) {}

CXmppGlooxConnection::~CXmppGlooxConnection() { Close(); }

bool CXmppGlooxConnection::Send(const CTndObject& command, const TTndString<char>& address) {
  if (address.empty()) return false;
  TTndString<char> text = TndObjectToJson(command);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sendingEnabled) return false;
    m_queue.emplace_back(std::move(text), address);
  }
  m_wake.notify_all();
  return true;
}

bool CXmppGlooxConnection::Open() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_closing.load() || m_receiveThread.joinable()) return false;
  m_senderThread = std::thread(&CXmppGlooxConnection::SenderThreadMain, this);
  m_receiveThread = std::thread(&CXmppGlooxConnection::ReceiveThreadMain, this);
  return true;
}

void CXmppGlooxConnection::Close() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closing.exchange(true)) return;
    m_sendingEnabled = false;
  }
  m_wake.notify_all();
  if (m_senderThread.joinable()) m_senderThread.join();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping.store(true);
  }
  m_wake.notify_all();
  if (m_receiveThread.joinable()) m_receiveThread.join();
  SetState(XMPP_STATE_DISCONNECTED);
}

void CXmppGlooxConnection::ReceiveThreadMain() {
  int32_t attempt = 0;
  while (!m_stopping.load()) {
    if (attempt == 0) SetState(XMPP_STATE_CONNECTING);
    const bool loggedIn = RunSession();
    if (m_stopping.load()) return;
    if (m_lastFinalReason != XMPP_REASON_NONE) {
      Finish(m_lastFinalReason);
      return;
    }
    if (loggedIn) attempt = 0;
    if (++attempt > m_settings.maxReconnectAttempts) {
      Finish(XMPP_REASON_CONNECTION_LOST);
      return;
    }
    SetState(XMPP_STATE_RECONNECTING);
    if (m_settings.master && m_poster) {
      CTndVariant progress;
      progress.SetKey("maxAttempts", m_settings.maxReconnectAttempts);
      progress.SetKey("currentAttempt", attempt);
      m_poster->PostToAllWindows(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, progress);
    }
    if (!WaitBeforeReconnect()) return;
  }
}

bool CXmppGlooxConnection::RunSession() {
  SXmppGlooxSessionEvents events;
  events.onLoggedIn = [this] { OnLoggedIn(); };
  events.onMessage = m_onMessage;
  auto session = std::make_shared<CXmppGlooxSession>(m_settings, std::move(events));
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_session = session;
  }
  if (session->Connect()) {
    if (m_state.load() == XMPP_STATE_CONNECTING) SetState(XMPP_STATE_CONNECTED);
    while (!m_stopping.load() && session->Poll(kPollMs)) {
      if (!session->IsUnresponsive(NowMs())) continue;
      libvint::TndEngineLog("[CXmppGlooxConnection::RunSession] The server stopped answering; reconnecting");
      break;
    }
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_session.reset();
  }
  session->Disconnect();
  m_lastFinalReason = session->GetFinalReason();
  return session->IsLoggedIn();
}

bool CXmppGlooxConnection::WaitBeforeReconnect() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait_for(lock, std::chrono::milliseconds(m_settings.reconnectDelayMs), [this] { return m_stopping.load(); });
  return !m_stopping.load();
}

void CXmppGlooxConnection::OnLoggedIn() {
  m_reason.store(XMPP_REASON_NONE);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_closing.load()) m_sendingEnabled = true;
  }
  SetState(XMPP_STATE_LOGGED_IN);
  if (m_settings.master && m_poster) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
}

void CXmppGlooxConnection::SetState(int32_t state) {
  const int32_t previous = m_state.exchange(state);
  {
    // Taken so that the sender cannot miss the change between its test and its wait.
    std::lock_guard<std::mutex> lock(m_mutex);
  }
  m_wake.notify_all();
  if (previous == state || !m_poster) return;
  CTndVariant change;
  change.SetKey("state", state);
  change.SetKey("disconnectionReason", m_reason.load());
  m_poster->PostToAllWindows(
      m_settings.master ? VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE : VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE,
      change);
}

void CXmppGlooxConnection::Finish(int32_t reason) {
  m_reason.store(reason);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sendingEnabled = false;
    m_queue.clear();
  }
  SetState(XMPP_STATE_DISCONNECTED);
  if (m_settings.master && m_poster)
    m_poster->PostToAllWindows(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(reason));
}

void CXmppGlooxConnection::SenderThreadMain() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] {
      return m_closing.load() || m_stopping.load() || (!m_queue.empty() && m_state.load() == XMPP_STATE_LOGGED_IN);
    });
    const bool canSend = !m_queue.empty() && m_state.load() == XMPP_STATE_LOGGED_IN && m_session;
    // Closing sends what is queued while the connection is up, then ends.
    if (!canSend && (m_closing.load() || m_stopping.load())) return;
    if (!canSend) {
      m_wake.wait(lock, [this] { return m_closing.load() || m_stopping.load() || m_session; });
      continue;
    }
    const std::pair<TTndString<char>, TTndString<char>> message = m_queue.front();
    std::shared_ptr<CXmppGlooxSession> session = m_session;
    lock.unlock();
    const bool sent = session->SendMessage(message.first, message.second);
    session.reset();
    lock.lock();
    if (sent) {
      m_queue.pop_front();
      continue;
    }
    // The session ended under the send: wait for the next one.
    m_wake.wait(lock,
                [this] { return m_closing.load() || m_stopping.load() || m_state.load() != XMPP_STATE_LOGGED_IN; });
  }
}

}  // namespace tndpokerlib
