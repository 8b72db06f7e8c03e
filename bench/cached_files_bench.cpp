// A hit of the web cache, answered within the call, with 1,000 and with
// 100,000 entries in its index: the lookup must not grow with the index.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/variant.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "tndpokerlib/media/cached_files_index.h"
#include "tndpokerlib/media/cached_files_service.h"

namespace {

using tndpokerlib::CTndCachedFilesIndex;
using tndpokerlib::CTndCachedFilesService;
using tndpokerlib::STndCachedFileEntry;

// A cache folder whose index holds `count` fresh entries; every
// `count / kAsked`-th of them, the ones asked for, has its file.
constexpr int64_t kAsked = 1000;

class CFilledCache {
 public:
  explicit CFilledCache(int64_t count) {
    m_folder = (std::filesystem::temp_directory_path() / ("tnd-cache-bench-" + std::to_string(count))).string() + "/";
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    const std::string body = "cached body";
    TTndString<char> md5;
    const std::string sample = m_folder + "sample";
    TndWriteWholeFile(sample.c_str(), body.data(), body.size());
    TndGetFileMd5(sample.c_str(), md5);
    CTndCachedFilesIndex index;
    for (int64_t i = 0; i < count; ++i) {
      STndCachedFileEntry entry;
      entry.url = "https://cdn.example/avatars/" + std::to_string(i) + ".png";
      entry.fileName = tndpokerlib::TndCachedFileNameForUrl(entry.url);
      entry.etag = "\"" + std::to_string(i) + "\"";
      entry.expiresAt = platform::clock::WallUnixSeconds() + 3600;
      entry.md5 = md5;
      entry.size = body.size();
      index.Put(entry);
      if (i % (count / kAsked) == 0) std::filesystem::copy_file(sample, m_folder + std::string(entry.fileName));
    }
    const TTndString<char> text = index.Serialize();
    TndWriteWholeFile((m_folder + CTndCachedFilesService::kIndexFileName).c_str(), text.data(), text.size());
    CTndVariant section;
    section.SetKey("folder", m_folder);
    CTndVariant configuration;
    configuration.SetKey(CTndCachedFilesService::kConfigSection, section);
    m_service.Init(configuration);
  }
  ~CFilledCache() {
    m_service.Shutdown();
    std::filesystem::remove_all(m_folder);
  }

  CTndCachedFilesService& Service() { return m_service; }

 private:
  std::string m_folder;
  CTndCachedFilesService m_service;
};

void BM_CachedFilesHit(benchmark::State& state) {
  const int64_t count = state.range(0);
  CFilledCache cache(count);
  size_t answers = 0;
  const auto completion = [&answers](const tndpokerlib::STndRequestedCachedFileDataResponse& response) {
    answers += response.succeeded ? 1 : 0;
  };
  // The same number of distinct URLs, spread over the index, each checked
  // against its MD5 once before the timing: only the lookup is measured.
  std::vector<TTndString<char>> urls;
  for (int64_t i = 0; i < kAsked; ++i) {
    urls.push_back("https://cdn.example/avatars/" + std::to_string(i * (count / kAsked)) + ".png");
    cache.Service().RequestFile({urls.back(), nullptr}, completion);
  }
  answers = 0;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.Service().RequestFile({urls[next], nullptr}, completion));
    next = (next + 1) % urls.size();
  }
  if (answers != static_cast<size_t>(state.iterations())) state.SkipWithError("a request missed the cache");
}
BENCHMARK(BM_CachedFilesHit)->Arg(1000)->Arg(100000);

}  // namespace
