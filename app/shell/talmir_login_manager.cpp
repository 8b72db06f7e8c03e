#include "app/shell/talmir_login_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "platform/clock.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr int64_t kNanosecondsPerMinute = 60LL * 1000 * 1000 * 1000;
// A longer idle time does not fit the clock's nanoseconds; it never ends anyway.
constexpr int64_t kLongestIdleLogoutMinutes = std::numeric_limits<int64_t>::max() / kNanosecondsPerMinute;
// The window messages of keyboard and pointer input count as the player's
// activity.
constexpr uint32_t kFirstKeyMessage = 256;
constexpr uint32_t kLastKeyMessage = 264;
constexpr uint32_t kFirstPointerMessage = 512;
constexpr uint32_t kLastPointerMessage = 526;

using TndRecord::Member;

bool IsInput(uint32_t id) {
  return (id >= kFirstKeyMessage && id <= kLastKeyMessage) || (id >= kFirstPointerMessage && id <= kLastPointerMessage);
}

}  // namespace

CTalmirLoginManager::CTalmirLoginManager(STalmirLoginManagerContext context) : m_context(std::move(context)) {}

CTalmirLoginManager::~CTalmirLoginManager() { Shutdown(); }

bool CTalmirLoginManager::Init(const CTndVariant& configuration) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loginAddress = Member(configuration, "gettoken").ToString();
  const int64_t minutes = std::min(Member(configuration, "idleLogoutMinutes").ToInt64(), kLongestIdleLogoutMinutes);
  m_idleLogoutNs = minutes > 0 ? minutes * kNanosecondsPerMinute : 0;
  m_lastActivityNs = platform::clock::MonotonicNs();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (m_idleLogoutNs > 0 && boss != nullptr && !m_frameListener) {
    m_frameListener =
        libvint::CEventListener::Create(libvint::CBoss::kEventNextFrame, [this](libvint::IEvent*) { CheckIdle(); });
    boss->AddEventListener(m_frameListener);
  }
  return true;
}

void CTalmirLoginManager::Shutdown() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr && m_frameListener) boss->RemoveEventListener(m_frameListener);
  m_frameListener.reset();
  std::unique_ptr<tndpokerlib::CTndPlatformLogin> login;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    login = std::move(m_login);
    m_pending = false;
  }
  // Ends the request outside the lock: its callbacks run on the client's
  // worker.
  login.reset();
}

int32_t CTalmirLoginManager::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (IsInput(id)) {
    MarkUserActivity();
    return -1;
  }
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET:
      OnLoginTicket(data.ToString());
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED:
      OnIdentityCreated(data);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED:
      OnSessionReceived(data);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_LOGIN_FAILED:
    case tndpokerlib::VRM_TNDPOKERLIB_REGISTRATION_NEEDED:
    case tndpokerlib::VRM_TNDPOKERLIB_REGISTRATION_ERROR:
      OnLoginEnded();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      OnSessionLost(data.ToInt32());
      break;
    case GM_TNDPOKER_LOBBY_RECONNECT_REQUEST:
      OnReconnectRequest();
      return 0;
    default:
      break;
  }
  // Others on the window see these messages too.
  return -1;
}

void CTalmirLoginManager::MarkUserActivity() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lastActivityNs = platform::clock::MonotonicNs();
}

bool CTalmirLoginManager::CheckIdle() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_session || m_idleLogoutNs <= 0) return false;
    if (platform::clock::MonotonicNs() - m_lastActivityNs < m_idleLogoutNs) return false;
    // Once per idle spell: a new login or input starts the next one.
    m_lastActivityNs = platform::clock::MonotonicNs();
  }
  libvint::TndEngineLog(
      "[CTalmirLoginManager::CheckIdle] The player was idle too long: "
      "logging out");
  if (m_context.logout) m_context.logout();
  return true;
}

bool CTalmirLoginManager::IsLoginPending() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pending;
}

bool CTalmirLoginManager::HasSession() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_session;
}

void CTalmirLoginManager::OnLoginTicket(const TTndString<char>& ticket) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pending) {
    libvint::TndEngineLog(
        "[CTalmirLoginManager::OnLoginTicket] A login is in progress: the "
        "new ticket is ignored");
    return;
  }
  if (ticket.empty()) {
    libvint::TndEngineLog("[CTalmirLoginManager::OnLoginTicket] Empty ticket ignored");
    return;
  }
  if (!PrepareLogin()) return;
  // A new login replaces whatever session was kept.
  m_sessionReply = CTndVariant();
  m_loginString = ticket;
  m_pending = m_login->RequestToken(m_loginAddress, ticket, m_context.clientId);
  libvint::TndEngineLog(m_pending ? "[CTalmirLoginManager::OnLoginTicket] Login requested"
                                  : "[CTalmirLoginManager::OnLoginTicket] The login request "
                                    "could not be queued");
}

void CTalmirLoginManager::OnIdentityCreated(const CTndVariant& identity) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pending || m_loginString.empty()) {
    libvint::TndEngineLog("[CTalmirLoginManager::OnIdentityCreated] No login to repeat");
    return;
  }
  if (!PrepareLogin()) return;
  m_pending =
      m_login->RequestTokenWithIdentity(m_loginAddress, m_loginString, m_context.clientId,
                                        Member(identity, "alias").ToString(), Member(identity, "avatarid").ToInt32());
  libvint::TndEngineLog(m_pending ? "[CTalmirLoginManager::OnIdentityCreated] Login with "
                                    "the new identity requested"
                                  : "[CTalmirLoginManager::OnIdentityCreated] The login "
                                    "request could not be queued");
}

bool CTalmirLoginManager::PrepareLogin() {
  if (!tndpokerlib::TndIsAllowedHttpUrl(m_loginAddress)) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTalmirLoginManager::PrepareLogin] Refused login address \"%s\"",
                                                   tndpokerlib::TndHttpUrlForLog(m_loginAddress).c_str()));
    CTndVariant failure;
    failure.SetKey("status", "error");
    failure.SetKey("errorCode", "LOGIN_ADDRESS_REFUSED");
    failure.SetKey("details", CTndVariant(TndVariantMap()));
    if (m_context.poster) m_context.poster->PostToAllWindows(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_FAILED, failure);
    return false;
  }
  std::shared_ptr<tndpokerlib::CTndHttpListener2> client = m_context.httpClient ? m_context.httpClient() : nullptr;
  if (!client) {
    libvint::TndEngineLog("[CTalmirLoginManager::PrepareLogin] No HTTP client");
    return false;
  }
  m_login = std::make_unique<tndpokerlib::CTndPlatformLogin>(m_context.poster, std::move(client));
  return true;
}

void CTalmirLoginManager::OnSessionReceived(const CTndVariant& reply) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessionReply.DeepCopyFrom(reply);
    m_pending = false;
    m_session = true;
    m_lastActivityNs = platform::clock::MonotonicNs();
  }
  // The data store parsed the reply before this service saw it.
  if (m_context.poster)
    m_context.poster->PostToAllWindows(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> xmpp = m_context.xmppManager ? m_context.xmppManager() : nullptr;
  if (!xmpp || !xmpp->Connect()) {
    libvint::TndEngineLog(
        "[CTalmirLoginManager::OnSessionReceived] The XMPP connection "
        "could not start");
    return;
  }
  libvint::TndEngineLog("[CTalmirLoginManager::OnSessionReceived] Session received; connecting");
}

void CTalmirLoginManager::OnLoginEnded() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pending = false;
}

void CTalmirLoginManager::OnSessionLost(int32_t reason) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a lost connection may be taken up again: any other end is final.
    if (reason != tndpokerlib::XMPP_REASON_CONNECTION_LOST) m_sessionReply = CTndVariant();
    if (!m_session) return;
    m_session = false;
  }
  libvint::TndEngineLog("[CTalmirLoginManager::OnSessionLost] Session ended");
  if (m_context.poster) m_context.poster->PostToAllWindows(tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
}

void CTalmirLoginManager::OnReconnectRequest() {
  CTndVariant reply;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending || m_session) {
      libvint::TndEngineLog("[CTalmirLoginManager::OnReconnectRequest] A session is under way: nothing to do");
      return;
    }
    reply = m_sessionReply;
  }
  if (!m_context.poster) return;
  if (reply.GetType() == CTndVariant::TYPE_EMPTY) {
    libvint::TndEngineLog("[CTalmirLoginManager::OnReconnectRequest] No session to connect again");
    CTndVariant failure;
    failure.SetKey("status", "error");
    failure.SetKey("details", CTndVariant(TndVariantMap()));
    m_context.poster->PostToAllWindows(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_FAILED, failure);
    return;
  }
  libvint::TndEngineLog("[CTalmirLoginManager::OnReconnectRequest] Connecting again with the kept session");
  // The data store parses the session again; its 108998 then connects.
  m_context.poster->PostToAllWindows(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
}
