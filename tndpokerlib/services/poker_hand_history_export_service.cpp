#include "tndpokerlib/services/poker_hand_history_export_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/path_resolver.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "platform/fs.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/services/guarded_work.h"

namespace tndpokerlib {

namespace {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;

constexpr const char* kJsonHeader = "Content-Type: application/json";

using TndRecord::Resolved;

TTndString<char> WithSlash(TTndString<char> folder) {
  if (!folder.empty() && folder.back() != '/') folder += "/";
  return folder;
}

// Numbers, truth values and decimal texts; 0 for anything else.
uint64_t ReadUInt64(const CTndVariant& value) {
  if (!TndRecord::IsConvertible(value)) return 0;
  try {
    return value.ToUInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t ReadInt32(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

CTndVariant Int32Value(int32_t value) {
  CTndVariant number;
  number.SetInt32(value);
  return number;
}

// Appends the bytes to `name` inside `folder`, never through a link: the name
// is one segment, and its last component is opened without following.
void AppendToFileIn(const TTndString<char>& folder, const TTndString<char>& name, const std::string& bytes) {
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  const int file = ::openat(directory, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  ::close(directory);
  if (file < 0) return;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::write(file, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) break;
    written += static_cast<size_t>(done);
  }
  ::close(file);
}

// The last segment of the URL's path, query and fragment left out, with
// characters outside the safe set replaced; empty for "", "." and "..".
TTndString<char> LocalNameOfUrl(const TTndString<char>& url) {
  TTndString<char> path = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = path.find("://");
  if (scheme != TTndString<char>::npos) {
    const size_t pathStart = path.find('/', scheme + 3);
    path = pathStart == TTndString<char>::npos ? TTndString<char>() : path.substr(pathStart);
  }
  const size_t slash = path.rfind('/');
  if (slash == TTndString<char>::npos) return {};
  TTndString<char> name = path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return {};
  for (char& c : name) {
    const bool safe =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!safe) c = '_';
  }
  if (name.front() == '.') name.front() = '_';
  return TndCapHandFileName(name);
}

constexpr const char* kLogScope = "CTndPokerHandHistoryExportService";

}  // namespace

CTndPokerHandHistoryExportService::CTndPokerHandHistoryExportService(const STndTableServicesContext& context,
                                                                     const STndHandHistoryExportSettings& settings)
    : m_context(context), m_settings(settings) {}

CTndPokerHandHistoryExportService::~CTndPokerHandHistoryExportService() {
  // First: a server message being handled on the hub's thread ends before the members go.
  m_serverRoutes.reset();
  m_gate.Close();
  Stop();
  m_cooldown.Stop();
  for (const SExportDownload& download : m_cancelled) platform::fs::RemoveFile(download.partPath);
}

ITndCommonDBUserSettingsTable* CTndPokerHandHistoryExportService::LocalSettings() {
  return FindTable<ITndCommonDBUserSettingsTable>(m_context.store ? m_context.store() : nullptr,
                                                  kLocalSettingsTableGuid);
}

bool CTndPokerHandHistoryExportService::Init(const CTndVariant& configuration) {
  if (m_initialised) return false;
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  if (auto* config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid)) {
    CTndVariant value;
    if (config->GetValue("disableHandHistoryFeeder", value)) m_feederEnabled = !value.ToBool();
    if (config->GetValue("disableHandHistoryDownloadRequests", value)) m_downloadRequestsEnabled = !value.ToBool();
    if (!m_feederEnabled && !m_downloadRequestsEnabled) return false;
    if (config->GetValue("pokercapi", value)) m_baseUrl = Text(value);
  }
  const CTndVariant& limit = Member(Member(configuration, kSectionKey), "exportRequestTimeLimit");
  if (limit.GetType() != CTndVariant::TYPE_EMPTY) m_requestTimeLimitMs = ReadUInt64(limit);
  if (ITndCommonDBUserSettingsTable* settings = LocalSettings()) {
    CTndVariant value;
    if (settings->GetValue("settingStoreHHLocally", value)) m_storeLocally = value.ToBool();
  }
  if (m_context.findService)
    m_pool = dynamic_cast<IHttpListenerPoolService*>(m_context.findService(kHttpListenerPoolServiceGuid));
  ResolveExportFolders();
  m_initialised = true;
  SubscribeServerMessages();
  return true;
}

void CTndPokerHandHistoryExportService::SubscribeServerMessages() {
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (!m_serverRoutes) return;
  m_serverRoutes->On("hhfeed", nullptr, [this](const STndRoutedServerMessage& message) {
    TndRunGuarded(kLogScope, "OnHandFeed", [&] { OnHandFeed(message); });
  });
  const auto exportsReady = [this](const STndRoutedServerMessage&) {
    TndRunGuarded(kLogScope, "OnExportsReady", [this] { OnExportsReady(); });
  };
  m_serverRoutes->On("hhexport", nullptr, exportsReady);
  m_serverRoutes->On("notify", "hhexport", exportsReady);
}

void CTndPokerHandHistoryExportService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  m_initialised = false;
}

TTndString<char> CTndPokerHandHistoryExportService::TndBuildDefaultExportFolder(const TTndString<char>& name) {
  TTndString<char> root = CTndPathResolver::GetInstance()->GetDocRoot();
  while (!root.empty() && root.back() == '/') root.pop_back();
  if (root.empty()) return {};
  const TTndString<char> folder = root + "/History/Exports/" + name + "/";
  if (!platform::fs::IsDirectory(folder)) platform::fs::MakeDirectories(folder);
  return folder;
}

void CTndPokerHandHistoryExportService::ResolveExportFolders() {
  TTndString<char> automatic;
  TTndString<char> manual;
  if (ITndCommonDBUserSettingsTable* settings = LocalSettings()) {
    CTndVariant value;
    if (settings->GetValue("exportHHLocalFolder", value)) automatic = WithSlash(Text(value));
    if (settings->GetValue("exportRequestHHLocalFolder", value)) manual = WithSlash(Text(value));
  }
  if (automatic.empty()) automatic = TndBuildDefaultExportFolder("Automatic");
  if (manual.empty()) manual = TndBuildDefaultExportFolder("Manual");
  {
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    m_automaticFolder = automatic;
  }
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  m_manualFolder = manual;
}

bool CTndPokerHandHistoryExportService::IsStoringHandsLocally() { return m_feederEnabled && m_storeLocally; }

TTndString<char> CTndPokerHandHistoryExportService::GetAutomaticExportFolder() {
  std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
  return m_initialised ? m_automaticFolder : TTndString<char>();
}

TTndString<char> CTndPokerHandHistoryExportService::GetManualExportFolder() {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  return m_initialised ? m_manualFolder : TTndString<char>();
}

int32_t CTndPokerHandHistoryExportService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (!m_initialised) return -1;
  TndRunGuarded(kLogScope, "OnMessage", [&] {
    switch (id) {
      case VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
        Start();
        break;
      case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
        Stop();
        break;
      case VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED:
        OnLocalSettingsChanged(Resolved(data));
        break;
      default:
        break;
    }
  });
  return -1;
}

void CTndPokerHandHistoryExportService::OnHandFeed(const STndRoutedServerMessage& message) {
  if (!m_initialised || !IsStoringHandsLocally() || !IsMap(Member(message.body, "payLoad"))) return;
  {
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    m_queue.push_back(message.record);
    m_work = true;
  }
  m_queueWake.notify_all();
}

void CTndPokerHandHistoryExportService::OnExportsReady() {
  if (m_initialised && AreDownloadRequestsEnabled()) RequestExportsList();
}

void CTndPokerHandHistoryExportService::OnLocalSettingsChanged(const CTndVariant& changes) {
  if (!IsMap(changes)) return;
  // An empty folder means the default one of its kind.
  if (changes.HasKey("exportHHLocalFolder")) {
    TTndString<char> folder = WithSlash(Text(Member(changes, "exportHHLocalFolder")));
    if (folder.empty()) folder = TndBuildDefaultExportFolder("Automatic");
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    m_automaticFolder = folder;
  }
  if (changes.HasKey("exportRequestHHLocalFolder")) {
    TTndString<char> folder = WithSlash(Text(Member(changes, "exportRequestHHLocalFolder")));
    if (folder.empty()) folder = TndBuildDefaultExportFolder("Manual");
    std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
    m_manualFolder = folder;
  }
  if (changes.HasKey("settingStoreHHLocally")) {
    m_storeLocally = Member(changes, "settingStoreHHLocally").ToBool();
    if (m_storeLocally) ResolveExportFolders();
  }
}

bool CTndPokerHandHistoryExportService::Start() {
  if (!m_initialised || m_feederThread.joinable()) return false;
  if (ITndCommonDBUserSettingsTable* settings = LocalSettings()) {
    CTndVariant value;
    if (settings->GetValue("settingStoreHHLocally", value)) m_storeLocally = value.ToBool();
    ResolveExportFolders();
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    m_stop = false;
    m_work = false;
  }
  m_feederThread =
      std::thread([this] { TndRunGuarded(kLogScope, "FeederThreadProc", [this] { FeederThreadProc(); }); });
  return true;
}

bool CTndPokerHandHistoryExportService::Stop() {
  if (!m_feederThread.joinable()) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
    m_stop = true;
  }
  m_queueWake.notify_all();
  std::vector<int32_t> cancelled;
  {
    std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
    m_cooldown.Stop();
    for (auto* client : {&m_requestClient, &m_listClient}) {
      if (*client) (*client)->Abort();
      client->reset();
    }
    for (auto& [id, download] : m_downloads) {
      CancelDownloadLocked(std::move(download));
      cancelled.push_back(id);
    }
    m_downloads.clear();
    m_exports.clear();
    m_busy = false;
    m_listStale = true;
    // A cancelled download ends silently: its progress row is told here.
    for (const int32_t id : cancelled) Post(VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS, Int32Value(id));
  }
  m_feederThread.join();
  std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
  m_queue.clear();
  return true;
}

void CTndPokerHandHistoryExportService::FeederThreadProc() {
  for (;;) {
    bool stopping = false;
    {
      std::unique_lock<std::recursive_mutex> lock(m_queueMutex);
      m_queueWake.wait(lock, [this] { return m_stop || m_work; });
      m_work = false;
      stopping = m_stop;
    }
    // Hands queued before the stop are written before the thread ends.
    CTndVariant entry;
    TTndString<char> folder;
    while (TakeQueuedHand(entry, folder)) TndRunGuarded(kLogScope, "WriteHand", [&] { WriteHand(entry, folder); });
    if (stopping) return;
  }
}

bool CTndPokerHandHistoryExportService::TakeQueuedHand(CTndVariant& entry, TTndString<char>& folder) {
  std::lock_guard<std::recursive_mutex> lock(m_queueMutex);
  if (m_queue.empty()) return false;
  entry = std::move(m_queue.front());
  m_queue.pop_front();
  folder = m_automaticFolder;
  return true;
}

void CTndPokerHandHistoryExportService::WriteHand(const CTndVariant& entry, const TTndString<char>& folder) {
  if (folder.empty()) return;
  const CTndVariant& payLoad = Member(Member(entry, "data"), "payLoad");
  TTndString<char> name;
  std::string bytes;
  const int32_t timeZone = m_context.userTimeZoneMinutes ? m_context.userTimeZoneMinutes() : 0;
  if (!TndDecodeHandHistoryFeed(payLoad, timeZone, m_settings.maxHandTextBytes, name, bytes)) {
    libvint::TndEngineLog("[CTndPokerHandHistoryExportService::WriteHand] a hand was dropped");
    return;
  }
  AppendToFileIn(folder, name, bytes);
}

bool CTndPokerHandHistoryExportService::CanRequestExport() {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  return !m_busy && !m_cooldown.IsArmed();
}

TTndString<char> CTndPokerHandHistoryExportService::EndpointUrl(const char* path) const {
  TTndString<char> base = m_baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return {};
  return base + path;
}

CTndObject CTndPokerHandHistoryExportService::SessionBody() {
  CTndObject body;
  auto* session =
      FindTable<ITndPokerTokenData>(m_context.store ? m_context.store() : nullptr, kPokerTokenDataTableGuid);
  body.SetString("playerid", session ? session->GetPlayerId() : TTndString<char>());
  body.SetString("tandutoken", session ? session->GetSessionToken() : TTndString<char>());
  return body;
}

std::shared_ptr<CTndHttpListener2> CTndPokerHandHistoryExportService::NewClient() {
  return m_pool ? m_pool->GetListener() : nullptr;
}

bool CTndPokerHandHistoryExportService::RequestExport(const TTndString<char>& gameType, uint64_t periodStart,
                                                      uint64_t periodEnd) {
  if (!CanRequestExport()) return false;
  const TTndString<char> url = EndpointUrl("/poker/handhistory/request_hh_export");
  if (url.empty()) return false;
  CTndObject body = SessionBody();
  body.SetString("gametype", gameType);
  body.SetUInt64("periodstart", periodStart);
  body.SetUInt64("periodend", periodEnd);
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  std::shared_ptr<CTndHttpListener2> client = NewClient();
  if (!client) return false;
  client->SetCompletedCallback([gate = m_gate.State(), this](CTndHttpListener2* done, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnRequestExportCompleted", [&] { OnRequestExportCompleted(done, status); });
  });
  client->SetFailedCallback([gate = m_gate.State(), this](CTndHttpListener2*, int32_t code, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnRequestExportFailed", [&] { OnRequestExportFailed(code, status); });
  });
  if (!client->Post(url, TndObjectToJson(body), {kJsonHeader})) return false;
  m_requestClient = client;
  m_pendingExport = SHandHistoryExport();
  m_pendingExport.created = static_cast<uint64_t>(Now());
  m_pendingExport.gametype = gameType;
  m_pendingExport.status = "queued";
  m_busy = true;
  return true;
}

bool CTndPokerHandHistoryExportService::ParseJsonReply(const TTndString<char>& body, CTndObject& reply) {
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    return parser.Parse(reply);
  } catch (const std::exception&) {
    return false;
  }
}

void CTndPokerHandHistoryExportService::OnRequestExportCompleted(CTndHttpListener2* client, int32_t httpCode) {
  CTndObject reply;
  const bool parsed = httpCode == 200 && ParseJsonReply(client->GetResponseBody(), reply);
  TTndString<char> status;
  reply.GetString("status", status);
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  if (parsed && status == "ok") {
    m_pendingExport.created = static_cast<uint64_t>(Now());
    m_exports.push_back(m_pendingExport);
    UpdateBusyStateAndNotify();
    libvint::IJuggler* juggler = m_context.juggler ? m_context.juggler() : nullptr;
    if (m_requestTimeLimitMs == 0 || !m_cooldown.Arm(juggler, static_cast<int64_t>(m_requestTimeLimitMs), [this] {
          TndRunGuarded(kLogScope, "OnExportRequestCooldownOver", [this] { OnExportRequestCooldownOver(); });
        }))
      OnExportRequestCooldownOver();
  } else {
    ReportReplyFailure(httpCode, reply);
  }
  m_requestClient.reset();
}

void CTndPokerHandHistoryExportService::OnRequestExportFailed(int32_t transferCode, int32_t httpCode) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  PostTransferFailure(transferCode, httpCode);
  m_requestClient.reset();
  m_busy = false;
}

// A transfer this service aborted itself is no failure to report.
void CTndPokerHandHistoryExportService::PostTransferFailure(int32_t transferCode, int32_t httpCode) {
  if (transferCode == CTndHttpListener2::kTransferAborted) return;
  CTndVariant failure(TndVariantMap{});
  failure.SetKey("errorCode", "HTTP_OPERATION_FAILED");
  failure.SetKey("httpCode", Int32Value(httpCode));
  failure.SetKey("curlCode", Int32Value(transferCode));
  PostExportFailure(failure);
}

void CTndPokerHandHistoryExportService::OnExportRequestCooldownOver() { Post(VRM_TNDPOKERLIB_HH_EXPORT_COOLDOWN_OVER); }

bool CTndPokerHandHistoryExportService::RequestExportsList() {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  if (m_listClient) return false;
  const TTndString<char> url = EndpointUrl("/poker/handhistory/get_hh_exports");
  if (url.empty()) return false;
  std::shared_ptr<CTndHttpListener2> client = NewClient();
  if (!client) return false;
  client->SetCompletedCallback([gate = m_gate.State(), this](CTndHttpListener2* done, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnExportsListCompleted", [&] { OnExportsListCompleted(done, status); });
  });
  client->SetFailedCallback([gate = m_gate.State(), this](CTndHttpListener2*, int32_t code, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnExportsListFailed", [&] { OnExportsListFailed(code, status); });
  });
  if (!client->Post(url, TndObjectToJson(SessionBody()), {kJsonHeader})) return false;
  m_listClient = client;
  return true;
}

bool CTndPokerHandHistoryExportService::ReadExportsListReply(const TTndString<char>& body, CTndObject& reply,
                                                             bool& listed, std::vector<SHandHistoryExport>& exports) {
  TTndString<char> status;
  if (!ParseJsonReply(body, reply) || !reply.GetString("status", status) || status != "ok") return false;
  CTndVariant list;
  listed = reply.Get("exports", list) && IsArray(list);
  for (const TndVariantPtr& element : Elements(list)) {
    if (!element) continue;
    SHandHistoryExport entry;
    entry.status = Text(Member(*element, "status"));
    if (entry.status == "expired") continue;
    entry.id = ReadInt32(Member(*element, "id"));
    entry.created = ReadUInt64(Member(*element, "created"));
    entry.periodstart = ReadUInt64(Member(*element, "periodstart"));
    entry.periodend = ReadUInt64(Member(*element, "periodend"));
    entry.updated = ReadUInt64(Member(*element, "updated"));
    entry.fileurl = Text(Member(*element, "fileurl"));
    entry.gametype = Text(Member(*element, "gametype"));
    exports.push_back(std::move(entry));
  }
  return true;
}

void CTndPokerHandHistoryExportService::OnExportsListCompleted(CTndHttpListener2* client, int32_t httpCode) {
  CTndObject reply;
  bool listed = false;
  std::vector<SHandHistoryExport> fresh;
  if (httpCode != 200 || !ReadExportsListReply(client->GetResponseBody(), reply, listed, fresh)) {
    std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
    ReportReplyFailure(httpCode, reply);
    m_listClient.reset();
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  m_listStale = false;
  if (listed) {
    // By id, so that an export the server puts in front shifts nothing.
    bool notified = false;
    for (const SHandHistoryExport& entry : fresh) {
      if (notified || entry.status != "ready") continue;
      for (const SHandHistoryExport& known : m_exports) {
        if (known.id != entry.id || known.status == "ready") continue;
        if (m_context.localizedText) {
          CTndVariant notice(TndVariantMap{});
          notice.SetKey("idSubject", Int32Value(139));
          notice.SetKey("idBody", Int32Value(134));
          Post(VRM_TNDPOKERLIB_SHOW_NOTIFICATION, notice);
        }
        notified = true;
        break;
      }
    }
    m_exports = std::move(fresh);
    UpdateBusyStateAndNotify();
  }
  m_listClient.reset();
}

void CTndPokerHandHistoryExportService::OnExportsListFailed(int32_t transferCode, int32_t httpCode) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  PostTransferFailure(transferCode, httpCode);
  m_listClient.reset();
}

void CTndPokerHandHistoryExportService::UpdateBusyStateAndNotify() {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  m_busy = false;
  for (const SHandHistoryExport& entry : m_exports) {
    if (entry.status == "queued" || entry.status == "processing") {
      m_busy = true;
      break;
    }
  }
  Post(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED);
}

void CTndPokerHandHistoryExportService::ReportReplyFailure(int32_t httpCode, const CTndObject& reply) {
  CTndVariant failure(TndVariantMap{});
  failure.SetKey("httpCode", Int32Value(httpCode));
  CTndVariant errorCode;
  if (reply.Get("errorcode", errorCode)) failure.SetKey("errorCode", errorCode.ToString());
  PostExportFailure(failure);
}

void CTndPokerHandHistoryExportService::PostExportFailure(const CTndVariant& failure) {
  Post(VRM_TNDPOKERLIB_HH_EXPORT_REQUEST_FAILED, failure);
}

void CTndPokerHandHistoryExportService::GetExports(std::vector<SHandHistoryExport>& out) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  if (m_listStale) {
    RequestExportsList();
    return;
  }
  out = m_exports;
}

bool CTndPokerHandHistoryExportService::DownloadExport(int32_t exportId) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  const SHandHistoryExport* found = nullptr;
  for (const SHandHistoryExport& entry : m_exports) {
    if (entry.id == exportId) {
      found = &entry;
      break;
    }
  }
  // A file URL must be HTTPS (or HTTP to this machine): never file:// or another scheme.
  if (found == nullptr || !TndIsAllowedHttpUrl(found->fileurl)) return false;
  const TTndString<char> finalPath = GetLocalPathForExportUrl(found->fileurl);
  if (finalPath.empty()) return false;
  std::shared_ptr<CTndHttpListener2> client = NewClient();
  if (!client) return false;
  SHttpListenerSettings settings = client->GetSettings();
  settings.maxFileBytes = m_settings.maxExportBytes;
  client->SetSettings(settings);
  client->SetProgressCallback(
      [gate = m_gate.State(), this, exportId](CTndHttpListener2* c, int64_t total, int64_t received, int64_t, int64_t) {
        const CTndCallbackGate::CPass pass(gate);
        if (pass)
          TndRunGuarded(kLogScope, "OnDownloadProgress", [&] { OnDownloadProgress(exportId, c, total, received); });
      });
  client->SetCompletedCallback([gate = m_gate.State(), this, exportId](CTndHttpListener2* c, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnDownloadCompleted", [&] { OnDownloadCompleted(exportId, c, status); });
  });
  client->SetFailedCallback([gate = m_gate.State(), this, exportId](CTndHttpListener2* c, int32_t code, int32_t) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnDownloadFailed", [&] { OnDownloadFailed(exportId, c, code); });
  });
  // A download of the same export already running is cancelled: both would write one file.
  auto running = m_downloads.find(exportId);
  if (running != m_downloads.end()) {
    CancelDownloadLocked(std::move(running->second));
    m_downloads.erase(running);
  }
  SExportDownload download;
  download.client = client;
  download.finalPath = finalPath;
  download.partPath =
      TTndString<char>::Format("%s.%llu.part", finalPath.c_str(), static_cast<unsigned long long>(++m_downloadSerial));
  if (!client->DownloadToFile(found->fileurl, download.partPath)) return false;
  m_downloads[exportId] = std::move(download);
  return true;
}

void CTndPokerHandHistoryExportService::OnDownloadProgress(int32_t exportId, CTndHttpListener2* client, int64_t total,
                                                           int64_t received) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  auto found = m_downloads.find(exportId);
  if (found == m_downloads.end() || found->second.client.get() != client) return;
  found->second.received = received;
  found->second.total = total;
  Post(VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS, Int32Value(exportId));
}

void CTndPokerHandHistoryExportService::CancelDownloadLocked(SExportDownload download) {
  download.client->Abort();
  m_cancelled.push_back(std::move(download));
}

bool CTndPokerHandHistoryExportService::ForgetDownloadLocked(int32_t exportId, CTndHttpListener2* client,
                                                             SExportDownload& ended) {
  auto found = m_downloads.find(exportId);
  if (found == m_downloads.end() || found->second.client.get() != client) {
    for (auto it = m_cancelled.begin(); it != m_cancelled.end(); ++it) {
      if (it->client.get() != client) continue;
      platform::fs::RemoveFile(it->partPath);
      // The client goes from inside its own callback, which the pool allows.
      m_cancelled.erase(it);
      break;
    }
    return false;
  }
  ended = std::move(found->second);
  m_downloads.erase(found);
  return true;
}

void CTndPokerHandHistoryExportService::OnDownloadCompleted(int32_t exportId, CTndHttpListener2* client,
                                                            int32_t httpCode) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  SExportDownload ended;
  if (!ForgetDownloadLocked(exportId, client, ended)) return;
  // Only a 200 is the export: an error page is no file of the player's.
  const bool saved = httpCode == 200 && std::rename(ended.partPath.c_str(), ended.finalPath.c_str()) == 0;
  if (!saved) platform::fs::RemoveFile(ended.partPath);
  PostDownloadNotice(saved);
  Post(VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS, Int32Value(exportId));
  // The client goes with `ended`, from inside its own callback, which the pool allows.
}

void CTndPokerHandHistoryExportService::OnDownloadFailed(int32_t exportId, CTndHttpListener2* client,
                                                         int32_t transferCode) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  SExportDownload ended;
  if (!ForgetDownloadLocked(exportId, client, ended)) return;
  platform::fs::RemoveFile(ended.partPath);
  if (transferCode != CTndHttpListener2::kTransferAborted) PostDownloadNotice(false);
  Post(VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS, Int32Value(exportId));
}

void CTndPokerHandHistoryExportService::PostDownloadNotice(bool completed) {
  if (!m_context.localizedText) return;
  CTndVariant notice(TndVariantMap{});
  notice.SetKey("textSubject", m_context.localizedText("lobby.historyView.downloads.notification.subject"));
  notice.SetKey("textBody",
                m_context.localizedText(completed ? "lobby.historyView.downloads.notification.body.downloadCompleted"
                                                  : "lobby.historyView.downloads.notification.body.downloadFailed"));
  Post(VRM_TNDPOKERLIB_SHOW_NOTIFICATION, notice);
}

bool CTndPokerHandHistoryExportService::GetDownloadProgress(int32_t exportId, std::pair<int64_t, int64_t>& progress) {
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  auto found = m_downloads.find(exportId);
  if (found == m_downloads.end()) return false;
  progress = {found->second.received, found->second.total};
  return true;
}

TTndString<char> CTndPokerHandHistoryExportService::GetLocalPathForExportUrl(const TTndString<char>& url) {
  const TTndString<char> name = LocalNameOfUrl(url);
  std::lock_guard<std::recursive_mutex> lock(*m_stateMutex);
  if (name.empty() || m_manualFolder.empty()) return {};
  return m_manualFolder + name;
}

int64_t CTndPokerHandHistoryExportService::Now() const {
  return m_context.serverTimeSeconds ? m_context.serverTimeSeconds() : 0;
}

void CTndPokerHandHistoryExportService::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
