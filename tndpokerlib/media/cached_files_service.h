#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tndpokerlib/media/cached_files_index.h"
#include "tndpokerlib/media/icached_files_service.h"
#include "tndpokerlib/poker_lib_service.h"

namespace tndpokerlib {

class CTndHttpListener2;

// The web cache: remote files downloaded into "cache:/webcache/" (one file
// per URL, named by the URL's hash) and listed in its index "index.dat",
// used without asking while their max-age lasts and revalidated by ETag
// afterwards. Concurrent requests for one URL share one download. Downloads
// run one after another on the service's own HTTP client; their callbacks
// run on its worker thread, answers from the cache within the call. The
// container owns it; any thread.
// Configuration section "cachedFilesService": "baseUrl" (names that are not
// URLs or virtual paths are taken below it), "maxFileBytes" (a longer body
// is refused), "folder" (a real folder in place of the cache's).
class CTndCachedFilesService : public ITndPokerLibService, public ITndCachedFilesService {
 public:
  static constexpr const char* kConfigSection = "cachedFilesService";
  static constexpr const char* kCacheFolder = "cache:/webcache/";
  static constexpr const char* kIndexFileName = "index.dat";
  static constexpr uint64_t kDefaultMaxFileBytes = 16ull * 1024 * 1024;

  CTndCachedFilesService();
  // Stops the downloads; their requests get no callback.
  ~CTndCachedFilesService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Reads the index; a damaged one is replaced by an empty one. False when
  // the cache folder cannot be made.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override { return true; }
  bool Stop() override { return true; }

  bool RequestFile(const STndRequestedCachedFile& request, TCompletion completion) override;

  // The real folder of the cache, ending in "/"; empty before Init.
  std::string GetFolder() const;
  // The URL a request name stands for; empty when it has none.
  TTndString<char> ResolveUrl(const TTndString<char>& name) const;
  size_t GetIndexCountForTests() const;

 private:
  struct SWaiter {
    TCompletion completion;
    void* userData = nullptr;
  };
  struct SDownload {
    std::vector<SWaiter> waiters;
  };

  // With m_mutex held: the cached file's path when the entry may be used now.
  bool TakeFreshLocked(const TTndString<char>& url, std::string& path);
  bool StartDownloadLocked(const TTndString<char>& url, const TTndString<char>& etag);
  void OnCompleted(CTndHttpListener2* client, int32_t httpStatus);
  void OnFailed(CTndHttpListener2* client, int32_t transferCode, int32_t httpStatus);
  // With m_mutex held: stores the body and its entry; false when the file
  // could not be written.
  bool StoreLocked(const TTndString<char>& url, const TTndString<char>& body, const TTndString<char>& headers);
  bool RefreshLocked(const TTndString<char>& url, const TTndString<char>& headers);
  void SaveIndexLocked();
  void Finish(const TTndString<char>& url, const std::string& path);

  mutable std::mutex m_mutex;
  std::string m_folder;
  TTndString<char> m_baseUrl;
  uint64_t m_maxFileBytes = kDefaultMaxFileBytes;
  CTndCachedFilesIndex m_index;
  // The files whose content was checked against the index's MD5 this run.
  std::set<std::string> m_verified;
  std::map<std::string, SDownload> m_downloads;
  std::map<uint64_t, TTndString<char>> m_urlByRequest;
  std::shared_ptr<CTndHttpListener2> m_client;
};

}  // namespace tndpokerlib
