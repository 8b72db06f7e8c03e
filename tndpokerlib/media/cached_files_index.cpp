#include "tndpokerlib/media/cached_files_index.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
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

uint64_t HashOf(std::string_view url) { return std::hash<std::string_view>()(url); }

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
  Clear();
  const std::string_view text(data, size);
  const std::string_view header(kHeader);
  if (!text.starts_with(header) || text.size() == header.size() || text[header.size()] != '\n') return false;
  size_t start = header.size() + 1;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      Clear();
      return false;
    }
    STndCachedFileEntry entry;
    if (!ParseLine(text.substr(start, end - start), entry)) {
      Clear();
      return false;
    }
    Insert(std::move(entry));
    start = end + 1;
  }
  return true;
}

TTndString<char> CTndCachedFilesIndex::Serialize() const {
  TTndString<char> text(kHeader);
  text.push_back('\n');
  for (const STndCachedFileEntry& entry : m_entries) {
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
  if (m_slots.empty()) return nullptr;
  const SSlot& slot = m_slots[FindSlot(url, HashOf(url))];
  return slot.entry == kEmptySlot ? nullptr : &m_entries[slot.entry];
}

bool CTndCachedFilesIndex::Put(const STndCachedFileEntry& entry) {
  if (!IsValid(entry)) return false;
  Insert(entry);
  return true;
}

bool CTndCachedFilesIndex::Remove(const TTndString<char>& url) {
  if (m_slots.empty()) return false;
  const size_t slot = FindSlot(url, HashOf(url));
  const uint32_t removed = m_slots[slot].entry;
  if (removed == kEmptySlot) return false;
  EraseSlot(slot);
  const uint32_t last = static_cast<uint32_t>(m_entries.size() - 1);
  if (removed != last) {
    // The last entry fills the hole; its slot follows it.
    const std::string_view moved = m_entries[last].url;
    m_slots[FindSlot(moved, HashOf(moved))].entry = removed;
    m_entries[removed] = std::move(m_entries[last]);
  }
  m_entries.pop_back();
  return true;
}

void CTndCachedFilesIndex::Clear() {
  m_entries.clear();
  m_slots.clear();
}

size_t CTndCachedFilesIndex::FindSlot(std::string_view url, uint64_t hash) const {
  for (size_t slot = hash & Mask();; slot = (slot + 1) & Mask()) {
    const SSlot& candidate = m_slots[slot];
    if (candidate.entry == kEmptySlot) return slot;
    if (candidate.hash == hash && m_entries[candidate.entry].url == url) return slot;
  }
}

void CTndCachedFilesIndex::Insert(STndCachedFileEntry entry) {
  if ((m_entries.size() + 1) * 2 > m_slots.size()) Grow();
  const uint64_t hash = HashOf(entry.url);
  SSlot& slot = m_slots[FindSlot(entry.url, hash)];
  if (slot.entry != kEmptySlot) {
    m_entries[slot.entry] = std::move(entry);
    return;
  }
  slot = {hash, static_cast<uint32_t>(m_entries.size())};
  m_entries.push_back(std::move(entry));
}

void CTndCachedFilesIndex::Grow() {
  m_slots.assign(std::max<size_t>(16, m_slots.size() * 2), SSlot());
  for (uint32_t i = 0; i < m_entries.size(); ++i) {
    const uint64_t hash = HashOf(m_entries[i].url);
    m_slots[FindSlot(m_entries[i].url, hash)] = {hash, i};
  }
}

void CTndCachedFilesIndex::EraseSlot(size_t slot) {
  size_t hole = slot;
  for (size_t next = (hole + 1) & Mask(); m_slots[next].entry != kEmptySlot; next = (next + 1) & Mask()) {
    const size_t home = m_slots[next].hash & Mask();
    // The slot at `next` may move back into the hole only when its home does
    // not lie cyclically in (hole, next].
    const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (homeAfterHole) continue;
    m_slots[hole] = m_slots[next];
    hole = next;
  }
  m_slots[hole] = SSlot();
}

}  // namespace tndpokerlib
