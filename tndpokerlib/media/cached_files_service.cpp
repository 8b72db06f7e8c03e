#include "tndpokerlib/media/cached_files_service.h"

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <span>

#include "foundation/file.h"
#include "foundation/path_resolver.h"
#include "foundation/variant.h"
#include "libvint/core/engine_log.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "tndpokerlib/media/internal/media_records.h"
#include "tndpokerlib/net/http_cache_headers.h"
#include "tndpokerlib/net/http_listener2.h"

namespace tndpokerlib {
namespace {

constexpr int32_t kStatusOk = 200;
constexpr int32_t kStatusNotModified = 304;

void Log(const TTndString<char>& line) { libvint::TndEngineLog(line); }

bool IsUrl(const TTndString<char>& name) { return name.starts_with("http://") || name.starts_with("https://"); }

TTndString<char> Md5Hex(const TTndString<char>& bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  TTndString<char> hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0xf]);
  }
  return hex;
}

// The index is a few kilobytes a hundred files: one far larger is damaged.
constexpr uint64_t kMaxIndexBytes = 64 * 1024 * 1024;

// A FIFO or device in the index's place is refused, not waited on.
bool ReadIndex(const std::string& path, std::string& bytes) {
  CTndFile file(path, kTndFileRead | kTndFileBinary | kTndFileRegularOnly);
  if (!file.IsOpen()) return false;
  const uint64_t size = file.GetSize64();
  if (size > kMaxIndexBytes) return false;
  bytes.resize(static_cast<size_t>(size));
  return file.Read(bytes.data(), static_cast<uint32_t>(size)) == size;
}

bool WriteWhole(const std::string& path, const TTndString<char>& bytes) {
  return platform::fs::ReplaceWhole(path, std::as_bytes(std::span(bytes.data(), bytes.size())));
}

int64_t ExpiryOf(const TTndString<char>& headers) {
  int maxAge = 0;
  if (!TndParseCacheControlMaxAge(headers, maxAge) || maxAge < 0) maxAge = 0;
  return platform::clock::WallUnixSeconds() + maxAge;
}

}  // namespace

CTndCachedFilesService::CTndCachedFilesService() = default;

CTndCachedFilesService::~CTndCachedFilesService() { Shutdown(); }

int32_t CTndCachedFilesService::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return 0; }

bool CTndCachedFilesService::Init(const CTndVariant& configuration) {
  const CTndVariant& section = media::Member(configuration, kConfigSection);
  const TTndString<char> folder = media::TextMember(section, "folder", "");
  std::string real =
      folder.empty() ? std::string(CTndPathResolver::GetInstance()->GetCacheRoot()) + "webcache/" : std::string(folder);
  if (!real.ends_with('/')) real.push_back('/');
  if (!platform::fs::IsAbsolute(real)) {
    Log("[CTndCachedFilesService::Init] The cache folder is not known yet");
    return false;
  }
  platform::fs::MakeDirectories(real);
  if (!platform::fs::IsDirectory(real)) {
    Log(TTndString<char>::Format("[CTndCachedFilesService::Init] Cannot make the cache folder %s", real.c_str()));
    return false;
  }
  SHttpListenerSettings settings;
  const int64_t maxBytes = media::Int64Member(section, "maxFileBytes", static_cast<int64_t>(kDefaultMaxFileBytes));
  settings.maxResponseBytes = maxBytes > 0 ? static_cast<uint64_t>(maxBytes) : kDefaultMaxFileBytes;
  auto client = std::make_shared<CTndHttpListener2>(settings);
  client->SetCompletedCallback([this](CTndHttpListener2* c, int32_t status) { OnCompleted(c, status); });
  client->SetFailedCallback([this](CTndHttpListener2* c, int32_t code, int32_t status) { OnFailed(c, code, status); });

  const std::lock_guard lock(m_mutex);
  m_folder = real;
  m_baseUrl = media::TextMember(section, "baseUrl", "");
  m_maxFileBytes = settings.maxResponseBytes;
  m_client = std::move(client);
  std::string text;
  const std::string indexPath = m_folder + kIndexFileName;
  const bool read = ReadIndex(indexPath, text);
  if ((read && !m_index.Parse(text.data(), text.size())) || (!read && platform::fs::Exists(indexPath))) {
    Log("[CTndCachedFilesService::Init] The cache index is damaged; it is rebuilt");
    SaveIndexLocked();
  }
  return true;
}

void CTndCachedFilesService::Shutdown() {
  std::shared_ptr<CTndHttpListener2> client;
  {
    const std::lock_guard lock(m_mutex);
    client = std::move(m_client);
    m_downloads.clear();
    m_urlByRequest.clear();
  }
  // Destroyed without the lock: it waits for a callback under way, which takes it.
  client.reset();
}

std::string CTndCachedFilesService::GetFolder() const {
  const std::lock_guard lock(m_mutex);
  return m_folder;
}

size_t CTndCachedFilesService::GetIndexCountForTests() const {
  const std::lock_guard lock(m_mutex);
  return m_index.GetCount();
}

TTndString<char> CTndCachedFilesService::ResolveUrl(const TTndString<char>& name) const {
  if (IsUrl(name)) return name;
  const std::lock_guard lock(m_mutex);
  if (m_baseUrl.empty() || name.empty() || name.find("://") != TTndString<char>::npos) return {};
  if (m_baseUrl.ends_with('/') && name.starts_with('/')) return m_baseUrl + name.substr(1);
  if (!m_baseUrl.ends_with('/') && !name.starts_with('/')) return m_baseUrl + "/" + name;
  return m_baseUrl + name;
}

bool CTndCachedFilesService::RequestFile(const STndRequestedCachedFile& request, TCompletion completion) {
  if (!completion || request.file.empty()) return false;
  STndRequestedCachedFileDataResponse response;
  response.userData = request.userData;
  if (media::IsLocalPath(request.file)) {
    if (!TndFileExists(request.file)) return false;
    response.localFilePath = request.file;
    response.succeeded = true;
    completion(response);
    return true;
  }
  const TTndString<char> url = ResolveUrl(request.file);
  if (url.empty()) return false;
  std::string path;
  {
    const std::lock_guard lock(m_mutex);
    if (!m_client) return false;
    if (!TakeFreshLocked(url, path)) {
      const auto running = m_downloads.find(url);
      if (running != m_downloads.end()) {
        running->second.waiters.push_back({std::move(completion), request.userData});
        return true;
      }
      const STndCachedFileEntry* entry = m_index.Find(url);
      const bool present = entry != nullptr && platform::fs::Exists(m_folder + std::string(entry->fileName));
      if (!StartDownloadLocked(url, present ? entry->etag : TTndString<char>())) return false;
      m_downloads[url].waiters.push_back({std::move(completion), request.userData});
      return true;
    }
  }
  response.localFilePath = path;
  response.succeeded = true;
  completion(response);
  return true;
}

bool CTndCachedFilesService::TakeFreshLocked(const TTndString<char>& url, std::string& path) {
  const STndCachedFileEntry* entry = m_index.Find(url);
  if (entry == nullptr || platform::clock::WallUnixSeconds() >= entry->expiresAt) return false;
  const std::string file = m_folder + std::string(entry->fileName);
  if (!m_verified.contains(entry->fileName)) {
    TTndString<char> md5;
    if (!TndGetFileMd5(file.c_str(), md5) || md5 != entry->md5) {
      Log(TTndString<char>::Format("[CTndCachedFilesService::RequestFile] The cached copy of %s is damaged",
                                   entry->fileName.c_str()));
      m_index.Remove(url);
      SaveIndexLocked();
      return false;
    }
    m_verified.insert(entry->fileName);
  }
  path = file;
  return true;
}

bool CTndCachedFilesService::StartDownloadLocked(const TTndString<char>& url, const TTndString<char>& etag) {
  TndHttpHeaderLines headers;
  if (!etag.empty()) headers.push_back("If-None-Match: " + etag);
  const uint64_t id = m_client->NewRequestId();
  m_urlByRequest[id] = url;
  if (m_client->Get(url, headers)) return true;
  m_urlByRequest.erase(id);
  return false;
}

void CTndCachedFilesService::OnCompleted(CTndHttpListener2* client, int32_t httpStatus) {
  const TTndString<char> headers = client->GetResponseHeaders();
  TTndString<char> url;
  std::string path;
  {
    const std::lock_guard lock(m_mutex);
    const auto found = m_urlByRequest.find(client->GetRequestId());
    if (found == m_urlByRequest.end()) return;
    url = found->second;
    m_urlByRequest.erase(found);
    const bool stored = httpStatus == kStatusOk            ? StoreLocked(url, client->GetResponseBody(), headers)
                        : httpStatus == kStatusNotModified ? RefreshLocked(url, headers)
                                                           : false;
    if (stored) path = m_folder + std::string(TndCachedFileNameForUrl(url));
    if (!stored) {
      Log(TTndString<char>::Format("[CTndCachedFilesService::OnCompleted] Download of a cached file ended with %d",
                                   httpStatus));
    }
  }
  Finish(url, path);
}

void CTndCachedFilesService::OnFailed(CTndHttpListener2* client, int32_t transferCode, int32_t httpStatus) {
  TTndString<char> url;
  {
    const std::lock_guard lock(m_mutex);
    const auto found = m_urlByRequest.find(client->GetRequestId());
    if (found == m_urlByRequest.end()) return;
    url = found->second;
    m_urlByRequest.erase(found);
  }
  Log(TTndString<char>::Format("[CTndCachedFilesService::OnFailed] Download failed with code %d, status %d",
                               transferCode, httpStatus));
  Finish(url, {});
}

bool CTndCachedFilesService::StoreLocked(const TTndString<char>& url, const TTndString<char>& body,
                                         const TTndString<char>& headers) {
  if (body.size() > m_maxFileBytes) return false;
  STndCachedFileEntry entry;
  entry.url = url;
  entry.fileName = TndCachedFileNameForUrl(url);
  entry.etag = TndParseETagHeader(headers);
  entry.expiresAt = ExpiryOf(headers);
  entry.md5 = Md5Hex(body);
  entry.size = body.size();
  // Written beside its final name and renamed over it, so that no partial file is ever cached.
  if (entry.fileName.empty() || !WriteWhole(m_folder + std::string(entry.fileName), body)) return false;
  if (!m_index.Put(entry)) return false;
  m_verified.insert(entry.fileName);
  SaveIndexLocked();
  return true;
}

bool CTndCachedFilesService::RefreshLocked(const TTndString<char>& url, const TTndString<char>& headers) {
  const STndCachedFileEntry* found = m_index.Find(url);
  if (found == nullptr || !platform::fs::Exists(m_folder + std::string(found->fileName))) return false;
  STndCachedFileEntry entry = *found;
  entry.expiresAt = ExpiryOf(headers);
  const TTndString<char> etag = TndParseETagHeader(headers);
  if (!etag.empty()) entry.etag = etag;
  if (!m_index.Put(entry)) return false;
  SaveIndexLocked();
  return true;
}

void CTndCachedFilesService::SaveIndexLocked() {
  if (!WriteWhole(m_folder + kIndexFileName, m_index.Serialize())) {
    Log("[CTndCachedFilesService::SaveIndex] The cache index could not be written");
  }
}

void CTndCachedFilesService::Finish(const TTndString<char>& url, const std::string& path) {
  std::vector<SWaiter> waiters;
  {
    const std::lock_guard lock(m_mutex);
    const auto found = m_downloads.find(url);
    if (found == m_downloads.end()) return;
    waiters = std::move(found->second.waiters);
    m_downloads.erase(found);
  }
  for (SWaiter& waiter : waiters) {
    STndRequestedCachedFileDataResponse response;
    response.localFilePath = path;
    response.succeeded = !path.empty();
    response.userData = waiter.userData;
    waiter.completion(response);
  }
}

}  // namespace tndpokerlib
