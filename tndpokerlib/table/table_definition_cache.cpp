#include "tndpokerlib/table/table_definition_cache.h"

#include <exception>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/engine_log.h"

namespace tndpokerlib {

namespace {

// A copy that shares no element with the cached record.
void CopyRecord(const CTndObject& from, CTndObject& to) {
  CTndVariant copy;
  copy.DeepCopyFrom(CTndVariant(from.GetEntries()));
  to.GetEntries() = copy.GetMap();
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
  {
    const std::lock_guard lock(m_mutex);
    const auto found = m_records.find(path);
    if (found != m_records.end()) {
      CopyRecord(found->second, out);
      return true;
    }
  }
  CTndObject record;
  bool parsed = false;
  try {
    tnddefparser::CTndDefinitionParser2 parser(path);
    parsed = parser.LoadBinary(record);
  } catch (const std::exception& error) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndTableDefinitionCache::Load] %s: %s", path.c_str(), error.what()));
    return false;
  }
  if (!parsed || record.GetEntries().empty()) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTndTableDefinitionCache::Load] %s holds nothing", path.c_str()));
    return false;
  }
  const std::lock_guard lock(m_mutex);
  const auto inserted = m_records.try_emplace(path, std::move(record)).first;
  CopyRecord(inserted->second, out);
  return true;
}

bool CTndTableDefinitionCache::Contains(const TTndString<char>& path) {
  const std::lock_guard lock(m_mutex);
  return m_records.count(path) != 0;
}

}  // namespace tndpokerlib
