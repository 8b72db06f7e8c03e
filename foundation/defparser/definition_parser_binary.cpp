#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/file.h"

namespace {

// The whole file in one read; false when it cannot be opened, is empty, is
// too large for the compiled form's signed 32-bit length, or reads short.
bool ReadWholeFile(const TTndString<char>& path, std::vector<uint8_t>& bytes) {
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen()) return false;
  const uint32_t size = file.GetSize();
  if (size == 0 || size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return false;
  bytes.resize(size);
  return file.Read(bytes.data(), size) == size;
}

}  // namespace

namespace tnddefparser {

// Loads the root file as a compiled definition (.rdf.bin) into `record`,
// adding to what it holds. True when the record then holds at least one
// member, whatever it held before; a memory parser, a missing or unreadable
// file and a short read load nothing. Never throws, apart from exhausted memory.
bool CTndDefinitionParser2::LoadBinary(CTndObject& record) {
  if (m_rootFileName.empty() || !TndFileExists(m_rootFileName)) return false;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(m_rootFileName, bytes)) {
    record.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  return !record.GetEntries().empty();
}

}  // namespace tnddefparser
