#pragma once

#include <cstdint>

#include "foundation/variant.h"

// Variants of one exact type, which a literal alone would not give.
namespace varianttest {

inline CTndVariant Int16(int16_t value) { return CTndVariant().SetInt16(value); }
inline CTndVariant UInt16(uint16_t value) { return CTndVariant().SetUInt16(value); }
inline CTndVariant UInt32(uint32_t value) { return CTndVariant().SetUInt32(value); }
inline CTndVariant Int64(int64_t value) { return CTndVariant().SetInt64(value); }
inline CTndVariant UInt64(uint64_t value) { return CTndVariant().SetUInt64(value); }
inline CTndVariant Float(float value) { return CTndVariant().SetFloat(value); }
inline CTndVariant Double(double value) { return CTndVariant().SetDouble(value); }
inline CTndVariant Char(char value) { return CTndVariant().SetChar(value); }

}  // namespace varianttest
