#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/memory_stream.h"
#include "foundation/variant.h"

namespace {

CTndVariant Decode(const uint8_t* data, size_t size) {
  TndMemoryBuffer::TndIMemoryStream in(data, static_cast<uint32_t>(size));
  CTndVariant value;
  value.ReadBinary(in);
  return value;
}

// Equality takes the difference of two floating values, so NaN and the
// infinities never equal themselves, and type 15 never equals anything: such
// trees are compared by their bytes only.
bool ComparesByValue(const CTndVariant& value) {
  const int32_t type = value.GetType();
  if (type == CTndVariant::TYPE_SHARED) return false;
  if ((type == CTndVariant::TYPE_FLOAT || type == CTndVariant::TYPE_DOUBLE) && !std::isfinite(value.ToDouble())) {
    return false;
  }
  for (const TndVariantPtr& element : value.GetVector()) {
    if (!ComparesByValue(*element)) return false;
  }
  for (const auto& [key, element] : value.GetMap()) {
    if (!ComparesByValue(*element)) return false;
  }
  return true;
}

}  // namespace

// Whatever the bytes, reading ends without a fault, and what it produced
// encodes to bytes that read back to the same value and the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CTndVariant first = Decode(data, size);
  std::vector<uint8_t> encoded;
  if (!first.WriteBinary(encoded)) std::abort();
  const CTndVariant second = Decode(encoded.data(), encoded.size());
  std::vector<uint8_t> reencoded;
  second.WriteBinary(reencoded);
  if (reencoded != encoded) std::abort();
  if (ComparesByValue(first) && !second.Equals(first)) std::abort();
  return 0;
}
