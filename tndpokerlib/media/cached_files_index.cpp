#include "tndpokerlib/media/cached_files_index.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace tndpokerlib {
namespace {

constexpr size_t kFieldCount = 6;

bool IsLowerHex(std::string_view text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

template <class TNumber>
bool ParseNumber(std::string_view text, TNumber& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool HasBreak(const TTndString<char>& text) { return text.find_first_of("\t\r\n") != TTndString<char>::npos; }

bool IsValid(const STndCachedFileEntry& entry) {
  return !entry.url.empty() && !HasBreak(entry.url) && !HasBreak(entry.etag) && IsLowerHex(entry.md5, 32) &&
         entry.fileName == TndCachedFileNameForUrl(entry.url);
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (fields.size() + 1 < kFieldCount) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) break;
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

bool ParseLine(std::string_view line, STndCachedFileEntry& entry) {
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() != kFieldCount) return false;
  entry.fileName.assign(fields[0]);
  entry.etag.assign(fields[1]);
  entry.md5.assign(fields[3]);
  entry.url.assign(fields[5]);
  return ParseNumber(fields[2], entry.expiresAt) && ParseNumber(fields[4], entry.size) && IsValid(entry);
}

}  // namespace

TTndString<char> TndCachedFileNameForUrl(const TTndString<char>& url) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(url.data(), url.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  TTndString<char> name;
  for (unsigned int i = 0; i < length; ++i) {
    name.push_back(kHex[digest[i] >> 4]);
    name.push_back(kHex[digest[i] & 0xf]);
  }
  return name;
}

bool CTndCachedFilesIndex::Parse(const char* data, size_t size) {
  m_entries.clear();
  const std::string_view text(data, size);
  const std::string_view header(kHeader);
  if (!text.starts_with(header) || text.size() == header.size() || text[header.size()] != '\n') return false;
  size_t start = header.size() + 1;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      m_entries.clear();
      return false;
    }
    STndCachedFileEntry entry;
    if (!ParseLine(text.substr(start, end - start), entry)) {
      m_entries.clear();
      return false;
    }
    m_entries[entry.url] = std::move(entry);
    start = end + 1;
  }
  return true;
}

TTndString<char> CTndCachedFilesIndex::Serialize() const {
  TTndString<char> text(kHeader);
  text.push_back('\n');
  for (const auto& [url, entry] : m_entries) {
    // Appended piece by piece: a URL may be longer than any format buffer.
    text += entry.fileName;
    text += '\t';
    text += entry.etag;
    text += '\t';
    text += std::to_string(entry.expiresAt);
    text += '\t';
    text += entry.md5;
    text += '\t';
    text += std::to_string(entry.size);
    text += '\t';
    text += entry.url;
    text += '\n';
  }
  return text;
}

const STndCachedFileEntry* CTndCachedFilesIndex::Find(const TTndString<char>& url) const {
  const auto found = m_entries.find(url);
  return found == m_entries.end() ? nullptr : &found->second;
}

bool CTndCachedFilesIndex::Put(const STndCachedFileEntry& entry) {
  if (!IsValid(entry)) return false;
  m_entries[entry.url] = entry;
  return true;
}

bool CTndCachedFilesIndex::Remove(const TTndString<char>& url) { return m_entries.erase(url) > 0; }

}  // namespace tndpokerlib
