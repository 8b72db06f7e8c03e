#include "tndpokerlib/table/table_definition_cache.h"

#include <limits>
#include <utility>

#include "foundation/file.h"
#include "libvint/core/engine_log.h"

namespace tndpokerlib {

namespace {

// The whole file; empty when it cannot be read whole or is too large for
// the compiled form's signed 32-bit length.
std::vector<uint8_t> ReadWholeFile(const TTndString<char>& path) {
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen()) return {};
  const uint32_t size = file.GetSize();
  if (size == 0 || size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return {};
  std::vector<uint8_t> bytes(size);
  if (file.Read(bytes.data(), size) != size) return {};
  return bytes;
}

// A record of its own, parsed from the bytes, in place of what `out` held.
bool Parse(const std::vector<uint8_t>& bytes, CTndObject& out) {
  CTndObject record;
  record.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (record.GetEntries().empty()) return false;
  out.GetEntries() = std::move(record.GetEntries());
  return true;
}

}  // namespace

CTndTableDefinitionCache& CTndTableDefinitionCache::Preloaders() {
  static CTndTableDefinitionCache cache;
  return cache;
}

CTndTableDefinitionCache& CTndTableDefinitionCache::Tables() {
  static CTndTableDefinitionCache cache;
  return cache;
}

bool CTndTableDefinitionCache::Load(const TTndString<char>& path, CTndObject& out) {
  TBytes bytes;
  {
    const std::lock_guard lock(m_mutex);
    const auto found = m_files.find(path);
    if (found != m_files.end()) bytes = found->second;
  }
  if (bytes) return Parse(*bytes, out);
  auto read = std::make_shared<const std::vector<uint8_t>>(ReadWholeFile(path));
  if (read->empty() || !Parse(*read, out)) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTndTableDefinitionCache::Load] %s holds nothing", path.c_str()));
    return false;
  }
  const std::lock_guard lock(m_mutex);
  m_files.try_emplace(path, std::move(read));
  return true;
}

bool CTndTableDefinitionCache::Contains(const TTndString<char>& path) {
  const std::lock_guard lock(m_mutex);
  return m_files.count(path) != 0;
}

}  // namespace tndpokerlib
