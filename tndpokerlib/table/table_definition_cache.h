#pragma once

#include <map>
#include <mutex>

#include "foundation/object.h"
#include "foundation/string.h"

namespace tndpokerlib {

// Parsed definition files by path, so that the second table of a kind opens
// without reading its files again. Process-wide: one cache for the tables'
// preloader definitions, one for their table definitions. Entries live until
// the process ends. Any thread: the lock guards the map only, the parse runs
// outside it (two tables loading one new file may both parse it; the first
// insertion stays), and every lookup hands out a copy.
class CTndTableDefinitionCache {
 public:
  static CTndTableDefinitionCache& Preloaders();
  static CTndTableDefinitionCache& Tables();

  CTndTableDefinitionCache() = default;
  CTndTableDefinitionCache(const CTndTableDefinitionCache&) = delete;
  CTndTableDefinitionCache& operator=(const CTndTableDefinitionCache&) = delete;

  // The compiled definition (".rdf.bin") at `path` into `out`. False, with
  // one log line, when the file cannot be read or parsed, or holds no entry;
  // such a result is not kept.
  bool Load(const TTndString<char>& path, CTndObject& out);
  bool Contains(const TTndString<char>& path);

 private:
  std::mutex m_mutex;
  std::map<TTndString<char>, CTndObject> m_records;
};

}  // namespace tndpokerlib
