#include "tndpokerlib/services/poker_tournament_monitor_service.h"

#include <cmath>
#include <exception>
#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/action_request.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_cache_headers.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/guarded_work.h"
#include "tndpokerlib/services/tournament_list.h"

namespace tndpokerlib {

namespace {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

constexpr uint32_t kStateStopped = 1;
constexpr uint32_t kStateRunning = 5;
constexpr const char* kMttKind = "MTT";
constexpr const char* kSngKind = "SNGQueue";
constexpr const char* kDetailKinds[] = {"players", "status"};
constexpr int32_t kListConnectTimeout = 15;
constexpr int32_t kDetailsConnectTimeout = 10;
// Name resolution and connection failures of a detail file.
constexpr int32_t kCurlCouldNotResolve = 6;
constexpr int32_t kCurlCouldNotConnect = 7;

using TndRecord::Resolved;

// A link of the configuration counts from 11 characters on.
TTndString<char> ReadLink(ITndCommonDBAppConfigTable* config, const char* key) {
  CTndVariant value;
  if (config == nullptr || !config->GetValue(key, value)) return {};
  const TTndString<char>& text = Text(value);
  return text.size() > 10 ? text : TTndString<char>();
}

// A state value: numbers, truth values and numeric texts, else 0.
int32_t ReadInteger(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

// A server time rounded up to whole seconds, clamped so that no list value
// overflows the conversion.
int64_t CeilSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds >= 9.0e18) return INT64_MAX / 2;
  return static_cast<int64_t>(std::ceil(seconds));
}

uint64_t ToUInt64Time(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds >= 1.8e19) return UINT64_MAX;
  return static_cast<uint64_t>(seconds);
}

constexpr const char* kLogScope = "CTndPokerTournamentMonitorService";

}  // namespace

CTndPokerTournamentMonitorService::CTndPokerTournamentMonitorService(const STndTableServicesContext& context,
                                                                     const STndTournamentMonitorSettings& settings)
    : m_context(context), m_settings(settings) {}

CTndPokerTournamentMonitorService::~CTndPokerTournamentMonitorService() {
  // First: a server message being handled on the hub's thread ends before the members go.
  m_serverRoutes.reset();
  m_gate.Close();
  Stop();
  JoinParseThread();
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    if (m_pauseListener) boss->RemoveEventListener(m_pauseListener);
    if (m_resumeListener) boss->RemoveEventListener(m_resumeListener);
  }
}

bool CTndPokerTournamentMonitorService::Init(const CTndVariant&) {
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  auto* config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
  m_monitorBaseUrl = ReadLink(config, "httptourmon");
  if (!m_monitorBaseUrl.empty()) {
    if (m_monitorBaseUrl.back() != '/') m_monitorBaseUrl += "/";
    m_monitorMode = true;
  }
  m_listUrl = ReadLink(config, "tourupdates");
  if (m_context.findService)
    m_pool = dynamic_cast<IHttpListenerPoolService*>(m_context.findService(kHttpListenerPoolServiceGuid));
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance(); boss != nullptr && !m_pauseListener) {
    m_pauseListener = libvint::CEventListener::Create(libvint::CBoss::kEventAppPause, [this](libvint::IEvent*) {
      TndRunGuarded(kLogScope, "OnAppPause", [this] { OnAppPause(); });
    });
    m_resumeListener = libvint::CEventListener::Create(libvint::CBoss::kEventAppResume, [this](libvint::IEvent*) {
      TndRunGuarded(kLogScope, "OnAppResume", [this] { OnAppResume(); });
    });
    boss->AddEventListener(m_pauseListener);
    boss->AddEventListener(m_resumeListener);
  }
  SubscribeServerMessages();
  return true;
}

void CTndPokerTournamentMonitorService::SubscribeServerMessages() {
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (!m_serverRoutes) return;
  const auto fromMonitor = [this](const STndRoutedServerMessage& message) {
    TndRunGuarded(kLogScope, "OnMonitorReply", [&] { OnMonitorReply(message); });
  };
  m_serverRoutes->On("lobby_subscribe", nullptr, fromMonitor);
  m_serverRoutes->On("sngupdate", nullptr, fromMonitor);
  // A cash games list of any status: the cash lobby is subscribed again.
  m_serverRoutes->On("getcashgames", nullptr, [](const STndRoutedServerMessage&) { TndSendLobbySubscribe(); });
}

void CTndPokerTournamentMonitorService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  JoinParseThread();
}

int32_t CTndPokerTournamentMonitorService::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  if (sender != nullptr) return -1;
  TndRunGuarded(kLogScope, "OnMessage", [&] {
    switch (id) {
      case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
        Stop();
        break;
      case VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
        Start();
        break;
      case VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE:
        OnMasterState(Resolved(data));
        break;
      case VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE:
        OnMonitorState(Resolved(data));
        break;
      case VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED:
        OnCacheDownloaded();
        break;
      case VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED:
        ApplyNextPendingUpdate();
        break;
      default:
        break;
    }
  });
  return -1;
}

void CTndPokerTournamentMonitorService::OnMasterState(const CTndVariant& data) {
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    if (m_monitorAddress.empty()) return;
  }
  if (!data.HasKey("disconnectionReason")) return;
  if (ReadInteger(Member(data, "state")) != XMPP_STATE_LOGGED_IN) return;
  if (ReadInteger(Member(data, "disconnectionReason")) != 0) return;
  auto* cashGames =
      FindTable<ITndPokerDBCashGamesTable>(m_context.store ? m_context.store() : nullptr, kCashGamesTableGuid);
  if (cashGames != nullptr && cashGames->HasCashGames()) TndSendLobbySubscribe();
}

void CTndPokerTournamentMonitorService::OnMonitorState(const CTndVariant& data) {
  if (!data.HasKey("disconnectionReason")) return;
  if (ReadInteger(Member(data, "state")) != XMPP_STATE_LOGGED_IN) return;
  if (ReadInteger(Member(data, "disconnectionReason")) != 0) return;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    if (m_monitorAddress.empty()) return;
  }
  TndSendGetRegistrations();
  ResubscribeAll();
}

void CTndPokerTournamentMonitorService::OnMonitorReply(const STndRoutedServerMessage& message) {
  const TTndString<char>& from = Text(Member(message.body, "fromjid"));
  std::lock_guard<std::mutex> lock(m_listMutex);
  if (m_monitorAddress.empty() || from.compare(0, m_monitorAddress.size(), m_monitorAddress) != 0) return;
  if (message.tag == "sngupdate") {
    m_kindUpdateTimes[kSngKind] = static_cast<double>(Now());
    return;
  }
  const CTndVariant& reply = Member(message.body, "payLoad");
  if (ReadInteger(Member(reply, "level")) == 2)
    m_kindUpdateTimes[Member(reply, "type").ToString()] = static_cast<double>(Now());
}

bool CTndPokerTournamentMonitorService::Start() {
  if (m_state.load() > kStateStopped) return false;
  const TTndString<char> address = ResolveMonitorAddress();
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_monitorAddress = address;
  }
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  auto* cashGames = FindTable<ITndPokerDBCashGamesTable>(store, kCashGamesTableGuid);
  if (cashGames != nullptr && cashGames->HasCashGames()) TndSendLobbySubscribe();
  TndSendGetRegistrations();
  SubscribeFromStart(kSngKind);
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_failedDownloads = 0;
    m_monitorRefreshInterval = 60;
  }
  if (m_pool == nullptr) {
    m_state = kStateRunning;
    return true;
  }
  if (m_monitorMode) {
    StartPollThread();
    return true;
  }
  return RequestTournamentsCachedList();
}

bool CTndPokerTournamentMonitorService::Stop() {
  m_state = kStateStopped;
  // The retry would request the list again after the logout.
  m_retryTimer.Stop();
  StopPollThread();
  std::shared_ptr<CTndHttpListener2> listClient;
  std::shared_ptr<CTndHttpListener2> monitorClient;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    listClient = std::move(m_listClient);
    monitorClient = std::move(m_monitorClient);
    m_listRequestId = 0;
    m_monitorRequestId = 0;
    m_monitorLastFetch = 0;
    m_monitorETag.clear();
    m_kindUpdateTimes.clear();
    m_monitorAddress.clear();
  }
  std::map<uint64_t, SSubscription> subscriptions;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    subscriptions.swap(m_subscriptions);
    m_detailRequests.clear();
  }
  // Clients released here end without calling back.
  return true;
}

bool CTndPokerTournamentMonitorService::SubscribeTournamentDetails(uint64_t tournamentId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_subscriptions.find(tournamentId);
  if (found != m_subscriptions.end()) {
    ++found->second.references;
    return false;
  }
  SSubscription subscription;
  subscription.references = 1;
  for (const char* kind : kDetailKinds) subscription.files.emplace(kind, SDetailsFile());
  m_subscriptions.emplace(tournamentId, std::move(subscription));
  TndSendDetailsSubscribe(tournamentId, kMttKind);
  return false;
}

bool CTndPokerTournamentMonitorService::UnsubscribeTournamentDetails(uint64_t tournamentId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_subscriptions.find(tournamentId);
  if (found == m_subscriptions.end()) return false;
  if (found->second.references > 1) {
    --found->second.references;
    return true;
  }
  m_subscriptions.erase(found);
  CTndVariant ids;
  CTndVariant id;
  id.SetUInt64(tournamentId);
  ids.SetVector({TndMakeVariant(id)});
  TndSendDetailsUnsubscribe(ids);
  return true;
}

void CTndPokerTournamentMonitorService::OnAppPause() { StopPollThread(); }

void CTndPokerTournamentMonitorService::OnAppResume() {
  if (m_state.load() > kStateStopped) StartPollThread();
}

bool CTndPokerTournamentMonitorService::IsListDownloadPending() {
  std::lock_guard<std::mutex> lock(m_listMutex);
  return m_listRequestId != 0;
}

int32_t CTndPokerTournamentMonitorService::GetMonitorRefreshInterval() {
  std::lock_guard<std::mutex> lock(m_listMutex);
  return m_monitorRefreshInterval;
}

int32_t CTndPokerTournamentMonitorService::GetDetailsRefreshInterval(uint64_t tournamentId,
                                                                     const TTndString<char>& kind) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_subscriptions.find(tournamentId);
  if (found == m_subscriptions.end()) return -1;
  auto file = found->second.files.find(kind);
  return file == found->second.files.end() ? -1 : file->second.refreshInterval;
}

bool CTndPokerTournamentMonitorService::SendLobbySubscribe(const TTndString<char>& kind, uint64_t lastUpdateTime,
                                                           int32_t level) {
  const std::shared_ptr<CXmppConnectionManager> manager = TndGetXmppConnectionManager();
  if (!manager || manager->IsShutDown()) return false;
  const std::shared_ptr<IXmppConnection> connection = manager->GetMonitorConnection();
  if (!connection || connection->GetState() != XMPP_STATE_LOGGED_IN || connection->GetDisconnectionReason() != 0)
    return false;
  const TTndString<char> address = ResolveMonitorAddress();
  if (address.empty()) return false;
  CTndObject params;
  params.SetString("type", kind);
  params.SetInt("level", level);
  params.SetUInt64("lastupdatetime", lastUpdateTime);
  return connection->Send(TndMakeActionRequest("lobby_subscribe", params), address);
}

void CTndPokerTournamentMonitorService::SubscribeFromStart(const TTndString<char>& kind) {
  if (SendLobbySubscribe(kind, 0, 2)) return;
  std::lock_guard<std::mutex> lock(m_listMutex);
  m_kindUpdateTimes.emplace(kind, 0.0);
}

void CTndPokerTournamentMonitorService::SubscribeMttUpdates() {
  if (m_state.load() == kStateStopped) return;
  double updateTime = 0;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    updateTime = m_listUpdateTime;
  }
  if (!(updateTime > 0.1)) {
    SubscribeFromStart(kMttKind);
    return;
  }
  SendLobbySubscribe(kMttKind, ToUInt64Time(updateTime), 2);
  std::lock_guard<std::mutex> lock(m_listMutex);
  m_kindUpdateTimes[kMttKind] = updateTime;
}

void CTndPokerTournamentMonitorService::ResubscribeAll() {
  std::map<TTndString<char>, double> kinds;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    kinds = m_kindUpdateTimes;
  }
  for (const auto& [kind, time] : kinds) SendLobbySubscribe(kind, ToUInt64Time(time), 2);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& entry : m_subscriptions) TndSendDetailsSubscribe(entry.first, kMttKind);
}

bool CTndPokerTournamentMonitorService::RequestTournamentsCachedList() {
  if (m_listUrl.empty() || m_pool == nullptr) return false;
  m_state = kStateRunning;
  std::shared_ptr<CTndHttpListener2> client = NewClient(kListConnectTimeout, m_settings.maxListBytes);
  if (!client) return false;
  TndHttpHeaderLines headers;
  std::lock_guard<std::mutex> lock(m_listMutex);
  Log("[Tournaments Cache] Requesting cached Tournaments");
  if (!m_listETag.empty()) headers.push_back("If-None-Match: " + m_listETag);
  m_listRequestId = client->NewRequestId();
  m_listClient = client;
  return client->Get(m_listUrl, headers);
}

std::shared_ptr<CTndHttpListener2> CTndPokerTournamentMonitorService::NewClient(int32_t connectTimeout,
                                                                                uint64_t maxBytes) {
  std::shared_ptr<CTndHttpListener2> client = m_pool ? m_pool->GetListener() : nullptr;
  if (!client) return nullptr;
  SHttpListenerSettings settings = client->GetSettings();
  settings.connectTimeoutSeconds = connectTimeout;
  settings.maxResponseBytes = maxBytes;
  client->SetSettings(settings);
  client->SetCompletedCallback([gate = m_gate.State(), this](CTndHttpListener2* done, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnHttpOperationCompleted", [&] { OnHttpOperationCompleted(done, status); });
  });
  client->SetFailedCallback([gate = m_gate.State(), this](CTndHttpListener2* failed, int32_t error, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnHttpOperationFailed", [&] { OnHttpOperationFailed(failed, error, status); });
  });
  return client;
}

CTndPokerTournamentMonitorService::EListRequest CTndPokerTournamentMonitorService::ListRequestOf(uint64_t requestId) {
  std::lock_guard<std::mutex> lock(m_listMutex);
  if (requestId == m_listRequestId) return EListRequest::List;
  if (requestId == m_monitorRequestId) return EListRequest::Monitor;
  return EListRequest::None;
}

void CTndPokerTournamentMonitorService::OnHttpOperationCompleted(CTndHttpListener2* client, int32_t status) {
  const uint64_t requestId = client->GetRequestId();
  if (requestId == 0) return;
  const EListRequest kind = ListRequestOf(requestId);
  if (kind != EListRequest::None) {
    OnListCompleted(kind, client, status);
    return;
  }
  OnDetailsCompleted(requestId, client, status);
}

void CTndPokerTournamentMonitorService::OnListCompleted(EListRequest kind, CTndHttpListener2* client, int32_t status) {
  if (status != 200 && status != 304) {
    OnListDownloadFailed(kind, 0, status);
    return;
  }
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    TTndString<char>& storedETag = kind == EListRequest::Monitor ? m_monitorETag : m_listETag;
    std::shared_ptr<CTndHttpListener2>& held = kind == EListRequest::Monitor ? m_monitorClient : m_listClient;
    if (status == 304) {
      if (kind == EListRequest::Monitor) {
        m_monitorRequestId = 0;
        m_monitorLastFetch = Now();
      } else {
        m_listRequestId = 0;
      }
      held.reset();
      return;
    }
    const TTndString<char> headers = client->GetResponseHeaders();
    TTndString<char> body = client->GetResponseBody();
    const TTndString<char> etag = TndParseETagHeader(headers);
    int maxAge = 0;
    if (TndParseCacheControlMaxAge(headers, maxAge) && maxAge > 0) m_monitorRefreshInterval = maxAge;
    Log(TTndString<char>::Format("[Tournaments Cache] Cache file received (%d)", static_cast<int>(body.size())));
    // An empty body clears its request too, so that polling goes on.
    m_listRequestId = kind == EListRequest::List ? 0 : m_listRequestId;
    m_monitorRequestId = kind == EListRequest::Monitor ? 0 : m_monitorRequestId;
    if (kind == EListRequest::Monitor) m_monitorLastFetch = Now();
    if (!body.empty()) {
      changed = etag.empty() || etag != storedETag;
      storedETag = etag;
      m_listRequestId = 0;
      m_monitorRequestId = 0;
      m_monitorLastFetch = Now();
      if (changed) m_receivedBody = std::move(body);
    }
    held.reset();
  }
  if (changed) Post(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED);
}

void CTndPokerTournamentMonitorService::OnDetailsCompleted(uint64_t requestId, CTndHttpListener2* client,
                                                           int32_t status) {
  bool changed = false;
  TTndString<char> kind;
  TTndString<char> body;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto request = m_detailRequests.find(requestId);
    if (request == m_detailRequests.end()) return;
    const SDetailsRequest details = request->second;
    m_detailRequests.erase(request);
    auto subscription = m_subscriptions.find(details.tournamentId);
    if (subscription == m_subscriptions.end()) return;
    auto file = subscription->second.files.find(details.kind);
    if (file == subscription->second.files.end()) return;
    SDetailsFile& entry = file->second;
    if (status == 200) {
      const TTndString<char> headers = client->GetResponseHeaders();
      const TTndString<char> etag = TndParseETagHeader(headers);
      int maxAge = 0;
      if (TndParseCacheControlMaxAge(headers, maxAge)) entry.refreshInterval = maxAge;
      if (etag.empty() || etag != entry.etag) {
        entry.etag = etag;
        body = client->GetResponseBody();
        changed = !body.empty();
      }
    }
    // A file failing with another status is tried again after its interval.
    entry.lastFetch = Now();
    entry.requestId = 0;
    entry.client.reset();
    kind = details.kind;
  }
  if (!changed || kind.empty()) return;
  CTndVariant parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.ParseVariant(parsed);
  } catch (const std::exception&) {
    // What was read before the error is announced.
  }
  CTndVariant tags;
  tags.SetVector({TndMakeVariant(TTndString<char>("trnupdate")), TndMakeVariant(kind)});
  auto message = TndMakeVariant(TndVariantMap{});
  message->SetKey("tags", tags);
  message->SetKey("payLoad", parsed);
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    message->SetKey("fromjid", m_monitorAddress);
  }
  auto record = TndMakeVariant(TndVariantMap{});
  record->SetKeyShared("data", message);
  record->SetKey("tag", "trnupdate");
  record->SetKey("handMsg", false);
  CTndVariant data;
  data.SetShared(record);
  Post(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, data);
}

void CTndPokerTournamentMonitorService::OnHttpOperationFailed(CTndHttpListener2* client, int32_t error,
                                                              int32_t status) {
  if (error == CTndHttpListener2::kTransferAborted) return;
  const uint64_t requestId = client->GetRequestId();
  if (requestId == 0) return;
  const EListRequest kind = ListRequestOf(requestId);
  if (kind == EListRequest::None) {
    OnDetailsFailed(requestId, error);
    return;
  }
  OnListDownloadFailed(kind, error, status);
}

void CTndPokerTournamentMonitorService::OnDetailsFailed(uint64_t requestId, int32_t error) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto request = m_detailRequests.find(requestId);
  if (request == m_detailRequests.end()) return;
  const SDetailsRequest details = request->second;
  m_detailRequests.erase(request);
  auto subscription = m_subscriptions.find(details.tournamentId);
  if (subscription == m_subscriptions.end()) return;
  auto file = subscription->second.files.find(details.kind);
  if (file == subscription->second.files.end()) return;
  file->second.lastFetch = Now();
  if (error == kCurlCouldNotResolve || error == kCurlCouldNotConnect) file->second.refreshInterval = 300;
  file->second.requestId = 0;
  file->second.client.reset();
}

void CTndPokerTournamentMonitorService::OnListDownloadFailed(EListRequest kind, int32_t error, int32_t status) {
  if (kind == EListRequest::Monitor) {
    {
      std::lock_guard<std::mutex> lock(m_listMutex);
      m_monitorClient.reset();
      // Cleared so that a fallback which cannot start leaves polling alive.
      m_monitorRequestId = 0;
      m_monitorLastFetch = Now();
    }
    RequestTournamentsCachedList();
    return;
  }
  bool fallBack = false;
  bool retry = false;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_listClient.reset();
    m_listRequestId = 0;
    TTndString<char> line = TTndString<char>::Format("[Tournaments Cache] Download failed with %d/%d", error, status);
    fallBack = ++m_failedDownloads > kFailedDownloadLimit;
    if (fallBack) {
      line += ", requesting full list from the server";
      ResetCachedListStateLocked();
      if (m_monitorMode) {
        m_monitorRequestId = 0;
        m_failedDownloads = 0;
      }
    } else {
      retry = !m_monitorMode;
      line += ", retrying";
    }
    Log(line);
    if (m_monitorMode) {
      m_monitorLastFetch = Now();
      m_monitorRefreshInterval = fallBack ? m_monitorRefreshInterval : 10;
      m_monitorRequestId = 0;
    }
  }
  if (fallBack) {
    m_state = kStateRunning;
    SubscribeFromStart(kMttKind);
  }
  if (retry && m_state.load() != kStateStopped) {
    libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
    m_retryTimer.Arm(juggler, kRetryDelayMs,
                     [this] { TndRunGuarded(kLogScope, "OnRetryTimer", [this] { OnRetryTimer(); }); });
  }
}

void CTndPokerTournamentMonitorService::OnRetryTimer() { RequestTournamentsCachedList(); }

void CTndPokerTournamentMonitorService::ResetCachedListStateLocked() {
  m_listUpdateTime = 0;
  m_listRequestId = 0;
  m_receivedBody.clear();
  m_listETag.clear();
  m_monitorRefreshInterval = 300;
}

void CTndPokerTournamentMonitorService::OnCacheDownloaded() {
  if (m_state.load() == kStateStopped) return;
  m_state = kStateRunning;
  JoinParseThread();
  m_parseThread = std::thread(
      [this] { TndRunGuarded(kLogScope, "ParseReceivedCachedJson", [this] { ParseReceivedCachedJson(); }); });
}

void CTndPokerTournamentMonitorService::JoinParseThread() {
  if (m_parseThread.joinable()) m_parseThread.join();
}

void CTndPokerTournamentMonitorService::ParseReceivedCachedJson() {
  TTndString<char> body;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    body.swap(m_receivedBody);
  }
  if (body.empty()) return;
  STndPackedTournamentList list;
  if (!TndParsePackedTournamentList(body, list)) {
    Log(TTndString<char>::Format("[Tournaments Cache] Received cache file is in incorrect format (%d)",
                                 static_cast<int>(body.size())));
    return;
  }
  if (list.hasUpdateTime) {
    std::unique_lock<std::mutex> lock(m_listMutex);
    if (list.updateTime == m_listUpdateTime) {
      // Nothing new since the list applied last.
      m_pending.clear();
      lock.unlock();
      Post(VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED);
      return;
    }
    m_listUpdateTime = list.updateTime;
    m_monitorLastFetch = CeilSeconds(list.updateTime);
  }
  if (!list.hasUpdates) return;
  const bool empty = list.updates.empty();
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_pending = std::move(list.updates);
  }
  if (m_state.load() == kStateStopped) return;
  if (empty) {
    SubscribeMttUpdates();
    return;
  }
  Post(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED);
}

void CTndPokerTournamentMonitorService::ApplyNextPendingUpdate() {
  if (m_state.load() == kStateStopped) return;
  CTndPackedVariant update;
  bool taken = false;
  double updateTime = 0;
  bool last = false;
  bool subscribe = false;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    if (m_pending.empty()) {
      last = true;
    } else {
      update = std::move(m_pending.back());
      taken = true;
      m_pending.pop_back();
      updateTime = m_listUpdateTime;
      last = m_pending.empty();
      if (last && (!m_monitorMode || !m_drainedOnce)) {
        m_drainedOnce = true;
        subscribe = true;
      }
    }
  }
  auto* tournaments = FindTable<ITndPokerDBTournamentsDataTable>(m_context.store ? m_context.store() : nullptr,
                                                                 kTournamentsDataTableGuid);
  if (taken && tournaments != nullptr) TndApplyTournamentListUpdate(*tournaments, update.Unpack(), updateTime);
  if (!last) {
    Post(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED);
    return;
  }
  if (subscribe) SubscribeMttUpdates();
  Post(VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED);
}

bool CTndPokerTournamentMonitorService::IsPollThreadRunning() {
  std::lock_guard<std::mutex> lock(m_pollMutex);
  return m_pollThread.joinable();
}

void CTndPokerTournamentMonitorService::StartPollThread() {
  if (!m_monitorMode) return;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_drainedOnce = false;
  }
  m_state = kStateRunning;
  StopPollThread();
  std::lock_guard<std::mutex> lock(m_pollMutex);
  m_pollStop = false;
  m_pollThread = std::thread([this] { PollThreadProc(); });
}

void CTndPokerTournamentMonitorService::StopPollThread() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(m_pollMutex);
    m_pollStop = true;
    thread = std::move(m_pollThread);
  }
  m_pollWake.notify_all();
  if (thread.joinable()) thread.join();
}

void CTndPokerTournamentMonitorService::PollThreadProc() {
  for (;;) {
    TndRunGuarded(kLogScope, "PollTick", [this] { PollTick(); });
    ++m_pollTicks;
    std::unique_lock<std::mutex> lock(m_pollMutex);
    if (m_pollWake.wait_for(lock, std::chrono::milliseconds(m_settings.pollPeriodMs), [this] { return m_pollStop; }))
      return;
  }
}

void CTndPokerTournamentMonitorService::PollTick() {
  const int64_t now = Now();
  PollMonitorList(now);
  PollDetailFiles(now);
}

void CTndPokerTournamentMonitorService::PollMonitorList(int64_t now) {
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    if (m_monitorRequestId != 0 || now - m_monitorLastFetch < m_monitorRefreshInterval) return;
  }
  std::shared_ptr<CTndHttpListener2> client = NewClient(kListConnectTimeout, m_settings.maxListBytes);
  if (!client) return;
  bool accepted = false;
  {
    std::lock_guard<std::mutex> lock(m_listMutex);
    Log("[Tournaments Cache] Requesting cached Tournaments HTTP TourMon");
    TndHttpHeaderLines headers;
    if (!m_monitorETag.empty()) headers.push_back("If-None-Match: " + m_monitorETag);
    m_monitorRequestId = client->NewRequestId();
    m_monitorClient = client;
    accepted = client->Get(m_monitorBaseUrl, headers);
    if (!accepted) {
      m_monitorClient.reset();
      m_monitorRequestId = 0;
    }
  }
  if (!accepted) RequestTournamentsCachedList();
}

void CTndPokerTournamentMonitorService::PollDetailFiles(int64_t now) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (auto& [tournamentId, subscription] : m_subscriptions) {
    for (auto& [kind, file] : subscription.files) {
      if (file.requestId != 0 || now - file.lastFetch < file.refreshInterval) continue;
      std::shared_ptr<CTndHttpListener2> client = NewClient(kDetailsConnectTimeout, m_settings.maxDetailBytes);
      if (!client) continue;
      TndHttpHeaderLines headers;
      if (!file.etag.empty()) headers.push_back("If-None-Match: " + file.etag);
      file.client = client;
      file.requestId = client->NewRequestId();
      m_detailRequests[file.requestId] = SDetailsRequest{tournamentId, kind};
      client->Get(TTndString<char>::Format("%s%llu/%s?level=3", m_monitorBaseUrl.c_str(),
                                           static_cast<unsigned long long>(tournamentId), kind.c_str()),
                  headers);
    }
  }
}

TTndString<char> CTndPokerTournamentMonitorService::ResolveMonitorAddress() {
  auto* session =
      FindTable<ITndPokerTokenData>(m_context.store ? m_context.store() : nullptr, kPokerTokenDataTableGuid);
  if (session == nullptr) return {};
  const TTndString<char> address = session->ResolveAddress("monitorjid");
  return address == "monitorjid" ? TTndString<char>() : address;
}

int64_t CTndPokerTournamentMonitorService::Now() const {
  return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : 0;
}

void CTndPokerTournamentMonitorService::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToMainWindow(id, data);
}

void CTndPokerTournamentMonitorService::Log(const TTndString<char>& line) { libvint::TndEngineLog(line); }

}  // namespace tndpokerlib
