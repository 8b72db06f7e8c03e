#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// A ratio the progress controls accept: 0 to 1, NaN refused.
inline bool TndIsRatio(float ratio) { return ratio >= 0.0f && ratio <= 1.0f; }

// Whether a definition value is a floating-point number (float or double):
// the controls' "ratio" keys ignore integers.
inline bool TndIsFloatingValue(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_FLOAT || value.GetType() == CTndVariant::TYPE_DOUBLE;
}

// ToUInt32 of the value, except that a text without digits or beyond 32 bits
// is logged as the owner's key and read as 0 instead of throwing out of a
// definition read.
uint32_t TndReadUInt32Logged(const CTndVariant& value, const char* owner, const char* key);

}  // namespace tndpokerlib
