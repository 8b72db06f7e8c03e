// LoadBinaryDefinition over arbitrary bytes: no crash, no allocation beyond
// what the data can justify, and whatever loads survives being written in the
// compiled form and loaded again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "foundation/object.h"
#include "foundation/variant.h"

namespace {

void AppendInt32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> Compiled(const CTndObject& record) {
  std::vector<uint8_t> out = {0x02, 0x01};
  AppendInt32(out, static_cast<uint32_t>(record.GetEntries().size()));
  for (const auto& [key, value] : record.GetEntries()) {
    AppendInt32(out, static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    value->WriteBinary(out);
  }
  return out;
}

std::vector<uint8_t> BinaryOf(const CTndObject& record) {
  std::vector<uint8_t> out;
  CTndVariant(record.GetEntries()).WriteBinary(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
  CTndObject record;
  record.LoadBinaryDefinition(data, static_cast<int32_t>(size));
  if (record.GetEntries().empty()) return 0;

  const std::vector<uint8_t> compiled = Compiled(record);
  CTndObject again;
  if (!again.LoadBinaryDefinition(compiled.data(), static_cast<int32_t>(compiled.size()))) std::abort();
  if (BinaryOf(again) != BinaryOf(record)) std::abort();
  return 0;
}
