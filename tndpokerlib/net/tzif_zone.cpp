#include "tndpokerlib/net/tzif_zone.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

namespace tndpokerlib {

namespace {

constexpr size_t kHeaderBytes = 44;

}  // namespace

// Bounds-checked big-endian reads over the file bytes.
class CTndTzifZone::CReader {
 public:
  CReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  size_t Remaining() const { return m_size - m_position; }
  bool Skip(uint64_t bytes) {
    if (bytes > Remaining()) return false;
    m_position += bytes;
    return true;
  }
  const uint8_t* Here() const { return m_data + m_position; }
  uint8_t Byte() { return m_data[m_position++]; }
  uint32_t UInt32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return value;
  }
  int64_t Int64() {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | Byte();
    return static_cast<int64_t>(value);
  }
  // Header: "TZif", version, 15 reserved bytes, six counts.
  bool Header(char& version, SCounts& counts) {
    if (Remaining() < kHeaderBytes || std::string_view(reinterpret_cast<const char*>(Here()), 4) != "TZif") {
      return false;
    }
    m_position += 4;
    version = static_cast<char>(Byte());
    m_position += 15;
    counts.utLocal = UInt32();
    counts.standardWall = UInt32();
    counts.leapSeconds = UInt32();
    counts.transitions = UInt32();
    counts.types = UInt32();
    counts.designationBytes = UInt32();
    return true;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

bool CTndTzifZone::Parse(const uint8_t* data, size_t size) {
  CReader reader(data, size);
  SCounts counts;
  if (!SkipVersionOneBlock(reader) || !ReadCounts(reader, counts)) return false;
  CTndTzifZone zone;
  if (!zone.ReadTransitions(reader, counts) || !zone.ReadTypes(reader, counts)) return false;
  reader.Skip(uint64_t{counts.leapSeconds} * 12 + counts.standardWall + counts.utLocal);
  if (!zone.ReadFooter(reader)) return false;
  *this = std::move(zone);
  return true;
}

bool CTndTzifZone::SkipVersionOneBlock(CReader& reader) {
  char version = 0;
  SCounts counts;
  if (!reader.Header(version, counts) || version < '2') return false;
  return reader.Skip(uint64_t{counts.transitions} * 5 + uint64_t{counts.types} * 6 + counts.designationBytes +
                     uint64_t{counts.leapSeconds} * 8 + counts.standardWall + counts.utLocal);
}

bool CTndTzifZone::ReadCounts(CReader& reader, SCounts& counts) {
  char version = 0;
  if (!reader.Header(version, counts) || version < '2') return false;
  if (counts.types == 0 || counts.types > 256 || counts.designationBytes == 0) return false;
  if ((counts.standardWall != 0 && counts.standardWall != counts.types) ||
      (counts.utLocal != 0 && counts.utLocal != counts.types)) {
    return false;
  }
  const uint64_t dataBytes = uint64_t{counts.transitions} * 9 + uint64_t{counts.types} * 6 + counts.designationBytes +
                             uint64_t{counts.leapSeconds} * 12 + counts.standardWall + counts.utLocal;
  return dataBytes <= reader.Remaining();
}

bool CTndTzifZone::ReadTransitions(CReader& reader, const SCounts& counts) {
  m_transitionTimes.resize(counts.transitions);
  for (int64_t& time : m_transitionTimes) time = reader.Int64();
  const auto unordered = std::adjacent_find(m_transitionTimes.begin(), m_transitionTimes.end(), std::greater_equal<>());
  if (unordered != m_transitionTimes.end()) return false;
  m_transitionTypes.resize(counts.transitions);
  for (uint8_t& type : m_transitionTypes) {
    type = reader.Byte();
    if (type >= counts.types) return false;
  }
  return true;
}

bool CTndTzifZone::ReadTypes(CReader& reader, const SCounts& counts) {
  std::vector<uint8_t> designationIndices(counts.types);
  m_types.resize(counts.types);
  for (uint32_t i = 0; i < counts.types; ++i) {
    const uint32_t offset = reader.UInt32();
    const uint8_t isDst = reader.Byte();
    designationIndices[i] = reader.Byte();
    if (offset == 0x80000000u || isDst > 1 || designationIndices[i] >= counts.designationBytes) return false;
    m_types[i].offsetSeconds = static_cast<int32_t>(offset);
  }
  const char* designations = reinterpret_cast<const char*>(reader.Here());
  for (uint32_t i = 0; i < counts.types; ++i) {
    const char* start = designations + designationIndices[i];
    const char* end = std::find(start, designations + counts.designationBytes, '\0');
    m_types[i].abbreviation.assign(start, end);
  }
  return reader.Skip(counts.designationBytes);
}

// The footer: the TZ rule between two newlines; an empty one holds no rule.
bool CTndTzifZone::ReadFooter(CReader& reader) {
  if (reader.Remaining() == 0) return true;
  const std::string_view rest(reinterpret_cast<const char*>(reader.Here()), reader.Remaining());
  const size_t close = rest.find('\n', 1);
  if (rest[0] != '\n' || close == std::string_view::npos) return false;
  const std::string_view rule = rest.substr(1, close - 1);
  m_hasFooter = !rule.empty();
  return !m_hasFooter || m_footer.Parse(rule);
}

bool CTndTzifZone::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<uint8_t> bytes;
  char chunk[4096];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > kMaxFileBytes) return false;
  }
  return file.eof() && Parse(bytes.data(), bytes.size());
}

void CTndTzifZone::Evaluate(int64_t utcSeconds, int32_t& offsetSeconds, std::string& abbreviation) const {
  const auto after = std::upper_bound(m_transitionTimes.begin(), m_transitionTimes.end(), utcSeconds);
  const bool pastLast = after == m_transitionTimes.end();
  if (pastLast && m_hasFooter) {
    m_footer.Evaluate(utcSeconds, offsetSeconds, abbreviation);
    return;
  }
  const size_t typeIndex = after == m_transitionTimes.begin()
                               ? 0
                               : m_transitionTypes[static_cast<size_t>(after - m_transitionTimes.begin()) - 1];
  if (typeIndex >= m_types.size()) {
    offsetSeconds = 0;
    abbreviation.clear();
    return;
  }
  offsetSeconds = m_types[typeIndex].offsetSeconds;
  abbreviation = m_types[typeIndex].abbreviation;
}

}  // namespace tndpokerlib
