#include "app/shell/talmir_startup_sequence.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <span>
#include <utility>

#include "app/common/language_code.h"
#include "foundation/file.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/parameter_set.h"
#include "foundation/path_resolver.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "platform/fs.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/http_url.h"

namespace {

constexpr const char* kDefaultLanguage = "en_US";
constexpr const char* kLanguageCacheFolder = "language/";

using TndRecord::Member;

// A JSON object with at least one key; false for anything else.
bool ParseObject(const TTndString<char>& text, CTndVariant& out) {
  try {
    CTndObject record(text.c_str());
    if (record.GetEntries().empty()) return false;
    out = CTndVariant(record.GetEntries());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TTndString<char> Md5Hex(const TTndString<char>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
  TTndString<char> hex;
  for (unsigned int i = 0; i < length; ++i) hex += TTndString<char>::Format("%02x", digest[i]);
  return hex;
}

TTndString<char> CacheRoot() { return CTndPathResolver::GetInstance()->GetCacheRoot(); }

// The real path of a remote asset: "cache:app:/assets/" + name, in the cache.
std::string AssetPath(const TTndString<char>& name) {
  return std::string(CacheRoot().c_str()) + "assets/" + name.c_str();
}

// A stored list of a few kilobytes: a FIFO in its place is not waited on, and
// a file far larger is not read.
bool ReadText(const std::string& path, TTndString<char>& text) {
  constexpr uint64_t kMaxStoredListBytes = 16 * 1024 * 1024;
  CTndFile file(path.c_str(), kTndFileRead | kTndFileBinary | kTndFileRegularOnly);
  if (!file.IsOpen()) return false;
  const uint64_t size = file.GetSize64();
  if (size > kMaxStoredListBytes) return false;
  text.resize(static_cast<size_t>(size));
  return file.Read(text.data(), static_cast<uint32_t>(size)) == size;
}

bool WriteWhole(const std::string& path, const TTndString<char>& bytes) {
  const std::string folder = std::string(TndGetPathDirectory(path.c_str()).c_str());
  if (!folder.empty()) platform::fs::MakeDirectories(folder);
  return platform::fs::ReplaceWhole(path, std::as_bytes(std::span(bytes.data(), bytes.size())));
}

// Whether every file of the list is in the cache with its checksum.
bool AssetsInPlace(const CTndVariant& assets) {
  for (const auto& entry : assets.GetVector()) {
    TTndString<char> md5;
    if (!TndGetFileMd5(AssetPath(Member(*entry, "file").ToString()).c_str(), md5) ||
        md5 != Member(*entry, "md5").ToString()) {
      return false;
    }
  }
  return true;
}

}  // namespace

CTalmirStartupSequence::CTalmirStartupSequence(STalmirStartupHost host, STalmirStartupSettings settings)
    : m_host(std::move(host)), m_settings(std::move(settings)) {}

CTalmirStartupSequence::~CTalmirStartupSequence() {
  m_alive.reset();
  // Ends a pending request before the members its reply uses.
  m_client.reset();
}

const char* CTalmirStartupSequence::StateName(EState state) {
  switch (state) {
    case EState::Idle:
      return "idle";
    case EState::Language:
      return "language";
    case EState::Configuration:
      return "configuration";
    case EState::Container:
      return "container";
    case EState::Notice:
      return "notice";
    case EState::Version:
      return "version";
    case EState::Geo:
      return "geo";
    case EState::RemoteAssets:
      return "remoteAssets";
    case EState::ContentValidation:
      return "contentValidation";
    case EState::LanguageFile:
      return "languageFile";
    case EState::Lobby:
      return "lobby";
    case EState::WaitingForLobby:
      return "waitingForLobby";
    case EState::Stopped:
      return "stopped";
  }
  return "";
}

TTndString<char> CTalmirStartupSequence::ChooseLanguage(const std::vector<TTndString<char>>& languages,
                                                        const TTndString<char>& stored,
                                                        const TTndString<char>& systemLanguage) {
  if (TndIsLanguageCode(stored) && std::find(languages.begin(), languages.end(), stored) != languages.end()) {
    return stored;
  }
  return ChooseLanguage(languages, systemLanguage);
}

TTndString<char> CTalmirStartupSequence::StoredLanguage() {
  if (CacheRoot().empty()) return {};
  CTndVariant settings;
  settings.Deserialize("cache:/settings.dat");
  const CTndVariant* language = TndRecord::MemberPointer(settings, "language");
  return language != nullptr && language->GetType() == CTndVariant::TYPE_STRING ? language->GetStringRef()
                                                                                : TTndString<char>();
}

TTndString<char> CTalmirStartupSequence::ChooseLanguage(const std::vector<TTndString<char>>& languages,
                                                        const TTndString<char>& systemLanguage) {
  for (const TTndString<char>& language : languages) {
    if (language == systemLanguage) return language;
  }
  return languages.empty() ? TTndString<char>(kDefaultLanguage) : languages.front();
}

bool CTalmirStartupSequence::IsSafeAssetName(const TTndString<char>& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != TTndString<char>::npos ||
      name.find(':') != TTndString<char>::npos || name.find('\0') != TTndString<char>::npos) {
    return false;
  }
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == TTndString<char>::npos) end = name.size();
    const TTndString<char> part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool CTalmirStartupSequence::AreUsableAssets(const CTndVariant& assets, TTndString<char>& refused) {
  for (const auto& entry : assets.GetVector()) {
    const TTndString<char> name = Member(*entry, "file").ToString();
    if (!IsSafeAssetName(name) || Member(*entry, "md5").ToString().size() != 32 ||
        !tndpokerlib::TndIsAllowedHttpUrl(Member(*entry, "url").ToString())) {
      refused = name;
      return false;
    }
  }
  return true;
}

CTalmirStartupSequence::EGeoAnswer CTalmirStartupSequence::ReadGeoReply(const TTndString<char>& body,
                                                                        TTndString<char>& message) {
  CTndVariant reply;
  if (!ParseObject(body, reply) || !reply.HasKey("allowed")) return EGeoAnswer::Unreadable;
  if (Member(reply, "allowed").ToBool()) return EGeoAnswer::Allowed;
  message = Member(reply, "message").ToString();
  return EGeoAnswer::Refused;
}

CTalmirStartupSequence::EUpdate CTalmirStartupSequence::ReadClientVersions(const CTndVariant& versions,
                                                                           const TTndString<char>& version) {
  const TTndString<char> minimum = Member(versions, "minimum").ToString();
  if (TndIsVersionString(minimum) && TndCompareVersionStrings(version, minimum) == 1) return EUpdate::Mandatory;
  const TTndString<char> latest = Member(versions, "latest").ToString();
  if (TndIsVersionString(latest) && TndCompareVersionStrings(version, latest) == 1) return EUpdate::Optional;
  return EUpdate::None;
}

void CTalmirStartupSequence::Start() { Enter(EState::Language); }

void CTalmirStartupSequence::Enter(EState state) {
  if (m_state == EState::Stopped) return;
  m_state = state;
  libvint::TndEngineLog(TTndString<char>::Format("[CTalmirStartupSequence::Enter] %s", StateName(state)));
  if (m_host.onState) m_host.onState(StateName(state));
  switch (state) {
    case EState::Language:
      return RunLanguage();
    case EState::Configuration:
      return RunConfiguration();
    case EState::Container:
      return RunContainer();
    case EState::Notice:
      return RunNotice();
    case EState::Version:
      return RunVersion();
    case EState::Geo:
      return RunGeo();
    case EState::RemoteAssets:
      return RunRemoteAssets();
    case EState::ContentValidation:
      return RunContentValidation();
    case EState::LanguageFile:
      return RunLanguageFile();
    case EState::Lobby:
      return RunLobby();
    default:
      return;
  }
}

void CTalmirStartupSequence::RunLanguage() {
  m_language = ChooseLanguage(m_settings.languages, StoredLanguage(), m_settings.systemLanguage);
  const TTndString<char> path = "app:/assets/startup/language/" + m_language + ".txt";
  if (m_host.loadLanguageFile && !m_host.loadLanguageFile(path, m_language, false)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirStartupSequence::RunLanguage] No start-up texts for %s", m_language.c_str()));
  }
  Enter(EState::Configuration);
}

void CTalmirStartupSequence::RunConfiguration() {
  if (!tndpokerlib::TndIsAllowedHttpUrl(m_settings.configUrl)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirStartupSequence::RunConfiguration] Refused configuration address \"%s\"",
                                 tndpokerlib::TndHttpUrlForLog(m_settings.configUrl).c_str()));
    FailWithRetry(kTextConfigurationFailed, EState::Configuration);
    return;
  }
  if (!Fetch(
          m_settings.configUrl,
          [this](bool ok, int32_t status, const TTndString<char>& body) { OnConfiguration(ok, status, body); }, true)) {
    FailWithRetry(kTextConfigurationFailed, EState::Configuration);
  }
}

void CTalmirStartupSequence::OnConfiguration(bool ok, int32_t httpStatus, const TTndString<char>& body) {
  CTndVariant configuration;
  if (!ok || httpStatus != 200 || !ParseObject(body, configuration)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTalmirStartupSequence::OnConfiguration] No configuration (HTTP status %d)", httpStatus));
    FailWithRetry(kTextConfigurationFailed, EState::Configuration);
    return;
  }
  m_configuration = configuration;
  m_configurationText = body;
  // A retry after a blocking notice fetches the configuration again; the
  // container exists already then.
  Enter(m_containerReady ? EState::Notice : EState::Container);
}

void CTalmirStartupSequence::RunContainer() {
  if (!m_host.initializeContainer ||
      !m_host.initializeContainer(m_configuration, m_configurationText, m_settings.languages)) {
    libvint::TndEngineLog("[CTalmirStartupSequence::RunContainer] The service container could not start");
    FailAndQuit(Text(kTextStartupFailed));
    return;
  }
  m_containerReady = true;
  Enter(EState::Notice);
}

void CTalmirStartupSequence::RunNotice() {
  const CTndVariant& notice = Member(m_configuration, "emergencyNotice");
  const TTndString<char> message = Member(notice, "message").ToString();
  if (message.empty()) {
    Enter(EState::Version);
    return;
  }
  if (Member(notice, "blocking").ToBool()) {
    Fail(message, {Text(kTextButtonRetry)}, [this](int32_t) { Enter(EState::Configuration); });
    return;
  }
  Fail(message, {Text(kTextButtonOk)}, [this](int32_t) { Enter(EState::Version); });
}

void CTalmirStartupSequence::RunVersion() {
  const CTndVariant& versions = Member(m_configuration, "clientVersions");
  const TTndString<char> downloadUrl = Member(versions, "downloadUrl").ToString();
  const EUpdate asked = ReadClientVersions(versions, m_settings.version);
  // Only the download page is opened: no downloaded program is ever started.
  auto update = [this, downloadUrl] {
    if (!m_host.openUrl || !m_host.openUrl(downloadUrl)) {
      libvint::TndEngineLog("[CTalmirStartupSequence::RunVersion] The download page could not be opened");
    }
    Stop();
    if (m_host.quit) m_host.quit();
  };
  if (asked == EUpdate::Mandatory) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirStartupSequence::RunVersion] Version %s is below the minimum %s",
                                 m_settings.version.c_str(), Member(versions, "minimum").ToString().c_str()));
    Fail(Text(kTextMandatoryUpdate), {Text(kTextButtonUpdate)}, [update](int32_t) { update(); });
    return;
  }
  if (asked == EUpdate::Optional) {
    Fail(Text(kTextOptionalUpdate), {Text(kTextButtonUpdate), Text(kTextButtonLater)}, [this, update](int32_t button) {
      if (button == 0) {
        update();
        return;
      }
      Enter(EState::Geo);
    });
    return;
  }
  Enter(EState::Geo);
}

void CTalmirStartupSequence::RunGeo() {
  const TTndString<char> url = Member(m_configuration, "geoCheck").ToString();
  if (url.empty()) {
    Enter(EState::RemoteAssets);
    return;
  }
  if (!Fetch(url, [this](bool ok, int32_t status, const TTndString<char>& body) { OnGeo(ok, status, body); })) {
    FailWithRetry(kTextGeoFailed, EState::Geo);
  }
}

void CTalmirStartupSequence::OnGeo(bool ok, int32_t httpStatus, const TTndString<char>& body) {
  TTndString<char> message;
  const EGeoAnswer answer = ok && httpStatus == 200 ? ReadGeoReply(body, message) : EGeoAnswer::Unreadable;
  if (answer == EGeoAnswer::Unreadable) {
    FailWithRetry(kTextGeoFailed, EState::Geo);
    return;
  }
  if (answer == EGeoAnswer::Allowed) {
    Enter(EState::RemoteAssets);
    return;
  }
  libvint::TndEngineLog("[CTalmirStartupSequence::OnGeo] Access refused from this location");
  FailAndQuit(message.empty() ? Text(kTextGeoRefused) : message);
}

void CTalmirStartupSequence::RunRemoteAssets() {
  const CTndVariant& assets = Member(m_configuration, "remoteAssets");
  if (assets.Count() == 0) {
    Enter(EState::ContentValidation);
    return;
  }
  // Without the cache folder a relative name would land in the working directory.
  if (CacheRoot().empty()) {
    libvint::TndEngineLog("[CTalmirStartupSequence::RunRemoteAssets] No cache folder for the remote assets");
    FailWithRetry(kTextRemoteAssetsFailed, EState::RemoteAssets);
    return;
  }
  TTndString<char> refused;
  if (!AreUsableAssets(assets, refused)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTalmirStartupSequence::RunRemoteAssets] Refused remote asset \"%s\"", refused.c_str()));
    FailWithRetry(kTextRemoteAssetsFailed, EState::RemoteAssets);
    return;
  }
  CTndObject listRecord;
  listRecord.Set("remoteAssets", assets);
  const TTndString<char> list = TndObjectToJson(listRecord);
  TTndString<char> applied;
  const std::string cache = CacheRoot().c_str();
  if (ReadText(cache + kAppliedAssetsFile, applied) && applied == list && AssetsInPlace(assets)) {
    Enter(EState::ContentValidation);
    return;
  }
  if (!WriteWhole(cache + kPendingAssetsFile, list)) {
    FailWithRetry(kTextRemoteAssetsFailed, EState::RemoteAssets);
    return;
  }
  m_assets = assets;
  m_nextAsset = 0;
  FetchNextAsset();
}

void CTalmirStartupSequence::FetchNextAsset() {
  const auto& entries = m_assets.GetVector();
  while (m_nextAsset < entries.size()) {
    const CTndVariant& entry = *entries[m_nextAsset];
    TTndString<char> md5;
    if (!TndGetFileMd5(AssetPath(Member(entry, "file").ToString()).c_str(), md5) ||
        md5 != Member(entry, "md5").ToString()) {
      break;
    }
    ++m_nextAsset;
  }
  if (m_nextAsset == entries.size()) {
    if (!FinishRemoteAssets()) {
      FailWithRetry(kTextRemoteAssetsFailed, EState::RemoteAssets);
      return;
    }
    Enter(EState::ContentValidation);
    return;
  }
  if (!Fetch(Member(*entries[m_nextAsset], "url").ToString(),
             [this](bool ok, int32_t status, const TTndString<char>& body) { OnAsset(ok, status, body); })) {
    FailWithRetry(kTextRemoteAssetsFailed, EState::RemoteAssets);
  }
}

void CTalmirStartupSequence::OnAsset(bool ok, int32_t httpStatus, const TTndString<char>& body) {
  const CTndVariant& entry = *m_assets.GetVector()[m_nextAsset];
  const TTndString<char> name = Member(entry, "file").ToString();
  if (!ok || httpStatus != 200 || Md5Hex(body) != Member(entry, "md5").ToString()) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTalmirStartupSequence::OnAsset] %s did not arrive whole (HTTP status %d)", name.c_str(), httpStatus));
    FailWithRetry(kTextRemoteAssetsFailed, EState::RemoteAssets);
    return;
  }
  if (!WriteWhole(AssetPath(name), body)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirStartupSequence::OnAsset] %s could not be written", name.c_str()));
    FailWithRetry(kTextRemoteAssetsFailed, EState::RemoteAssets);
    return;
  }
  ++m_nextAsset;
  FetchNextAsset();
}

bool CTalmirStartupSequence::FinishRemoteAssets() {
  const std::string cache = CacheRoot().c_str();
  return std::rename((cache + kPendingAssetsFile).c_str(), (cache + kAppliedAssetsFile).c_str()) == 0;
}

void CTalmirStartupSequence::RunContentValidation() {
  const TTndString<char> base = Member(m_configuration, "contentval").ToString();
  if (base.empty()) {
    Enter(EState::LanguageFile);
    return;
  }
  const TTndString<char> url = TTndString<char>::Format("%s/cval-%s.json", base.c_str(), m_settings.version.c_str());
  if (!Fetch(url, [this](bool ok, int32_t status, const TTndString<char>& body) { OnManifest(ok, status, body); })) {
    FailWithRetry(kTextContentValidationFailed, EState::ContentValidation);
  }
}

void CTalmirStartupSequence::OnManifest(bool ok, int32_t httpStatus, const TTndString<char>& body) {
  if (!ok || httpStatus != 200) {
    FailWithRetry(kTextContentValidationFailed, EState::ContentValidation);
    return;
  }
  if (!m_host.validateContent || !m_host.validateContent(body)) {
    libvint::TndEngineLog("[CTalmirStartupSequence::OnManifest] The content validation failed");
    FailAndQuit(Text(kTextContentValidationFailed));
    return;
  }
  Enter(EState::LanguageFile);
}

void CTalmirStartupSequence::RunLanguageFile() {
  const TTndString<char> url = Member(Member(m_configuration, "languageFiles"), m_language.c_str()).ToString();
  if (url.empty()) {
    FinishLanguageFile();
    return;
  }
  if (!Fetch(url,
             [this](bool ok, int32_t status, const TTndString<char>& body) { OnLanguageFile(ok, status, body); })) {
    OnLanguageFile(false, 0, "");
  }
}

void CTalmirStartupSequence::OnLanguageFile(bool ok, int32_t httpStatus, const TTndString<char>& body) {
  const std::string cached = std::string(CacheRoot().c_str()) + kLanguageCacheFolder + m_language.c_str() + ".txt";
  if (ok && httpStatus == 200 && m_host.loadLanguageBuffer && m_host.loadLanguageBuffer(body, m_language, true)) {
    if (!CacheRoot().empty()) WriteWhole(cached, body);
  } else if (m_host.loadLanguageFile) {
    // The texts downloaded at an earlier start, when there are any.
    libvint::TndEngineLog("[CTalmirStartupSequence::OnLanguageFile] No new language file; using the one kept");
    m_host.loadLanguageFile(cached.c_str(), m_language, true);
  }
  FinishLanguageFile();
}

void CTalmirStartupSequence::FinishLanguageFile() {
  if (m_host.postLanguageFilesMessage) m_host.postLanguageFilesMessage();
  Enter(EState::Lobby);
}

void CTalmirStartupSequence::RunLobby() {
  if (!m_host.createLobby || !m_host.createLobby()) {
    libvint::TndEngineLog("[CTalmirStartupSequence::RunLobby] Could not create the lobby");
    FailAndQuit(Text(kTextStartupFailed));
    return;
  }
  Enter(EState::WaitingForLobby);
}

bool CTalmirStartupSequence::Fetch(const TTndString<char>& url, const TReply& reply, bool withQuery) {
  m_client = m_host.httpClient ? m_host.httpClient() : nullptr;
  if (!m_client) return false;
  std::weak_ptr<bool> alive = m_alive;
  auto deliver = [this, alive, reply](bool ok, int32_t status, TTndString<char> body) {
    m_host.runOnModuleThread([this, alive, reply, ok, status, body] {
      if (alive.expired()) return;
      reply(ok, status, body);
    });
  };
  m_client->SetCompletedCallback([deliver](tndpokerlib::CTndHttpListener2* client, int32_t status) {
    deliver(true, status, client->GetResponseBody());
  });
  m_client->SetFailedCallback([deliver](tndpokerlib::CTndHttpListener2*, int32_t code, int32_t status) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTalmirStartupSequence::Fetch] Transfer error %d", code));
    deliver(false, status, "");
  });
  if (!withQuery) return m_client->Get(url);
  CTndParameterSet query;
  query.Add("apppartner", m_settings.appPartner);
  query.Add("partnerid", m_settings.partnerId);
  query.Add("channel", m_settings.channel);
  query.Add("clientid", m_settings.clientId);
  query.Add("experimental", m_settings.experimental);
  return m_client->Get(url, &query);
}

void CTalmirStartupSequence::Fail(const TTndString<char>& message, const std::vector<TTndString<char>>& buttons,
                                  std::function<void(int32_t button)> result) {
  if (!m_host.showMessage) {
    Stop();
    return;
  }
  m_host.showMessage(message, buttons, std::move(result));
}

void CTalmirStartupSequence::FailWithRetry(const char* textId, EState retryState) {
  Fail(Text(textId), {Text(kTextButtonRetry)}, [this, retryState](int32_t) { Enter(retryState); });
}

void CTalmirStartupSequence::FailAndQuit(const TTndString<char>& message) {
  const EState failed = m_state;
  Stop();
  if (!m_host.showMessage) {
    if (m_host.quit) m_host.quit();
    return;
  }
  libvint::TndEngineLog(TTndString<char>::Format("[CTalmirStartupSequence::FailAndQuit] The start-up ends in state %s",
                                                 StateName(failed)));
  m_host.showMessage(message, {Text(kTextButtonQuit)}, [this](int32_t) {
    if (m_host.quit) m_host.quit();
  });
}

void CTalmirStartupSequence::Stop() { m_state = EState::Stopped; }

TTndString<char> CTalmirStartupSequence::Text(const char* id) const {
  return m_host.text ? m_host.text(id) : TTndString<char>(id);
}
