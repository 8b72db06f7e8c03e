#include "tndpokerlib/net/xmpp_connection_manager.h"

#include <utility>

#include "foundation/variant.h"
#include "tndpokerlib/net/action_request.h"
#include "tndpokerlib/net/xmpp_gloox_connection.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

std::mutex g_managerMutex;
std::shared_ptr<CXmppConnectionManager> g_manager;

std::shared_ptr<IXmppManagedConnection> MakeGlooxConnection(const SXmppConnectionSettings& settings,
                                                            std::shared_ptr<ITndNetMessagePoster> poster,
                                                            TndXmppMessageHandler onMessage) {
  return std::make_shared<CXmppGlooxConnection>(settings, std::move(poster), std::move(onMessage));
}

}  // namespace

CXmppConnectionManager::CXmppConnectionManager(std::shared_ptr<ITndNetMessagePoster> poster,
                                               std::shared_ptr<ITndPokerTokenData> session,
                                               TndXmppConnectionFactory factory)
    : m_poster(std::move(poster)),
      m_session(std::move(session)),
      m_factory(factory ? std::move(factory) : TndXmppConnectionFactory(MakeGlooxConnection)) {}

CXmppConnectionManager::~CXmppConnectionManager() { CloseConnections(); }

void CXmppConnectionManager::SetConnectionSettings(const SXmppConnectionSettings& settings) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_settings = settings;
}

SXmppConnectionSettings CXmppConnectionManager::GetConnectionSettings() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_settings;
}

void CXmppConnectionManager::SetFlashNotificationCounter(std::function<int64_t()> counter) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flashCounter = std::move(counter);
}

bool CXmppConnectionManager::Connect() {
  if (IsShutDown() || !m_session) return false;
  SXmppAccount masterAccount;
  if (!m_session->GetXmppAccount(false, masterAccount)) return false;
  CloseConnections();
  std::shared_ptr<IXmppManagedConnection> master = MakeConnection(masterAccount, true);
  std::shared_ptr<IXmppManagedConnection> monitor;
  SXmppAccount monitorAccount;
  if (m_session->GetXmppAccount(true, monitorAccount)) monitor = MakeConnection(monitorAccount, false);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_master = master;
    m_monitor = monitor;
  }
  if (monitor) monitor->Open();
  return master && master->Open();
}

void CXmppConnectionManager::Logout(bool sendLogoutCommand, bool closeConnections) {
  std::shared_ptr<IXmppConnection> master = GetMasterConnection();
  if (sendLogoutCommand && master && m_session && master->GetState() == XMPP_STATE_LOGGED_IN) {
    const TTndString<char> status = m_session->ResolveAddress("statusjid");
    if (status != "statusjid") master->Send(TndMakeActionRequest("logout", CTndObject()), status);
  }
  if (!closeConnections) return;
  const int32_t reason = master ? master->GetDisconnectionReason() : XMPP_REASON_NONE;
  const bool hadMaster = master != nullptr;
  master.reset();
  CloseConnections();
  if (hadMaster && m_poster) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(reason));
}

void CXmppConnectionManager::Shutdown() {
  m_shutDown.store(true);
  CloseConnections();
}

std::shared_ptr<IXmppConnection> CXmppConnectionManager::GetMasterConnection() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_master;
}

std::shared_ptr<IXmppConnection> CXmppConnectionManager::GetMonitorConnection() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_monitor;
}

std::shared_ptr<IXmppManagedConnection> CXmppConnectionManager::MakeConnection(const SXmppAccount& account,
                                                                               bool master) {
  SXmppConnectionSettings settings;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    settings = m_settings;
  }
  settings.account = account;
  settings.master = master;
  // The handler may outlive a manager that is being destroyed only until
  // CloseConnections has joined the connection's threads.
  return m_factory(settings, m_poster, [this](const TTndString<char>& body, const TTndString<char>& fromJid) {
    HandleMessage(body, fromJid);
  });
}

void CXmppConnectionManager::HandleMessage(const TTndString<char>& body, const TTndString<char>& fromJid) {
  STndXmppClassifierContext context;
  context.session = m_session.get();
  context.poster = m_poster.get();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    context.nextFlashNotificationId = m_flashCounter;
  }
  TndClassifyXmppMessage(body, fromJid, context);
}

void CXmppConnectionManager::CloseConnections() {
  std::shared_ptr<IXmppManagedConnection> master;
  std::shared_ptr<IXmppManagedConnection> monitor;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    master = std::move(m_master);
    monitor = std::move(m_monitor);
  }
  if (monitor) monitor->Close();
  if (master) master->Close();
}

std::shared_ptr<CXmppConnectionManager> TndGetXmppConnectionManager() {
  std::lock_guard<std::mutex> lock(g_managerMutex);
  return g_manager;
}

void TndSetXmppConnectionManager(std::shared_ptr<CXmppConnectionManager> manager) {
  std::lock_guard<std::mutex> lock(g_managerMutex);
  g_manager = std::move(manager);
}

}  // namespace tndpokerlib
