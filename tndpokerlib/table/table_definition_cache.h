#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"

namespace tndpokerlib {

// Compiled definition files by path, so that the second table of a kind
// opens without reading its files again. Kept as the compiled bytes, not as
// a parsed record: every lookup parses them into a record of its own, which
// shares nothing with any other table's, and the bytes take about a third
// of the memory a parsed record does. Process-wide: one cache for the
// tables' preloader definitions, one for their table definitions. Entries
// live until the process ends. Any thread: the lock guards the map only,
// the read and the parse run outside it (two tables loading one new file
// may both read it; the first insertion stays).
class CTndTableDefinitionCache {
 public:
  static CTndTableDefinitionCache& Preloaders();
  static CTndTableDefinitionCache& Tables();

  CTndTableDefinitionCache() = default;
  CTndTableDefinitionCache(const CTndTableDefinitionCache&) = delete;
  CTndTableDefinitionCache& operator=(const CTndTableDefinitionCache&) = delete;

  // The compiled definition (".rdf.bin") at `path` into `out`, in place of
  // what it held. False, with one log line, when the file cannot be read or
  // parsed, or holds no entry; such a file is not kept.
  bool Load(const TTndString<char>& path, CTndObject& out);
  bool Contains(const TTndString<char>& path);

 private:
  using TBytes = std::shared_ptr<const std::vector<uint8_t>>;

  std::mutex m_mutex;
  std::map<TTndString<char>, TBytes> m_files;
};

}  // namespace tndpokerlib
