#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/variant.h"

namespace tndpokerlib {

// A variant tree packed into one block of bytes: a type byte per value,
// numbers as variable-length integers, map keys that recur across records
// as numbers in a process-wide key book. A table of thousands of records
// holds them packed at a tenth of their trees' size and unpacks the few it
// reads. Every type and value comes back as it went in; only what type-15
// values reference is unpacked as a copy of its own. Never changed after it
// is made, so any thread reads it.
class CTndPackedVariant {
 public:
  CTndPackedVariant() = default;
  explicit CTndPackedVariant(const CTndVariant& value);

  // A new tree equal to the packed one, type for type.
  CTndVariant Unpack() const;
  // The member under `key` of a packed map into `out`, the rest left
  // packed; false, `out` untouched, for other types or an absent key.
  bool FindMember(const char* key, CTndVariant& out) const;
  bool HasMember(const char* key) const;
  size_t Size() const { return m_size; }

 private:
  const uint8_t* FindValue(const char* key) const;

  std::unique_ptr<uint8_t[]> m_bytes;
  uint32_t m_size = 0;
};

}  // namespace tndpokerlib
