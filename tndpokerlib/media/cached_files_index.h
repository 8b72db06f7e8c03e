#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "foundation/string.h"

namespace tndpokerlib {

// One file of the web cache: the URL it came from, the name it has on disk,
// and what revalidates it.
struct STndCachedFileEntry {
  TTndString<char> url;
  // TndCachedFileNameForUrl(url); never text from the server.
  TTndString<char> fileName;
  // As the server sent it, quotes kept; empty when it sent none.
  TTndString<char> etag;
  // Wall-clock Unix seconds until which the file is used without asking.
  int64_t expiresAt = 0;
  // 32 lower-case hex digits of the file's content.
  TTndString<char> md5;
  uint64_t size = 0;
};

// The lower-case hex SHA-256 of the URL: the cached file's name, so that
// nothing the server sends can choose a path.
TTndString<char> TndCachedFileNameForUrl(const TTndString<char>& url);

// The web cache's index: its entries by URL, read from and written to the
// text "tndwebcache 1" followed by one line per entry of tab-separated file
// name, ETag, expiry, MD5, size and URL. Not thread-safe; the cached-files
// service guards it.
class CTndCachedFilesIndex {
 public:
  static constexpr const char* kHeader = "tndwebcache 1";

  // Replaces the entries with those of the text; false, leaving the index
  // empty, when the text is not a whole valid index (a damaged file is
  // rebuilt rather than half trusted). A line is valid when its file name is
  // the hash of its URL, its numbers are decimal and its MD5 is hex.
  bool Parse(const char* data, size_t size);
  TTndString<char> Serialize() const;

  // Null when the URL has no entry; valid until the index changes.
  const STndCachedFileEntry* Find(const TTndString<char>& url) const;
  // Adds or replaces the entry of entry.url; false for an entry Parse would
  // refuse (a tab or line break in a field, a wrong file name).
  bool Put(const STndCachedFileEntry& entry);
  bool Remove(const TTndString<char>& url);
  size_t GetCount() const { return m_entries.size(); }
  void Clear() { m_entries.clear(); }

 private:
  std::unordered_map<std::string, STndCachedFileEntry> m_entries;
};

}  // namespace tndpokerlib
