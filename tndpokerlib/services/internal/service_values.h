#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

// Lenient reading of configuration and server records for the client
// services: absent members read as the shared empty variant, values of
// another kind as empty texts.
namespace tndpokerlib::servicevalues {

// The value itself, or what a shared (type 15) value references.
inline const CTndVariant& Resolved(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_SHARED && value.GetShared() != nullptr) return *value.GetShared();
  return value;
}

inline const CTndVariant* MemberPointer(const CTndVariant& object, const char* key) {
  const CTndVariant& map = Resolved(object);
  CTndVariant* element = nullptr;
  if (map.GetType() != CTndVariant::TYPE_MAP || !map.TryGet(key, &element) || element == nullptr) return nullptr;
  return &Resolved(*element);
}

inline const CTndVariant& Member(const CTndVariant& object, const char* key) {
  const CTndVariant* member = MemberPointer(object, key);
  return member != nullptr ? *member : TndEmptyVariant();
}

inline bool IsMap(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_MAP; }
inline bool IsArray(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_VECTOR; }

inline TTndString<char> TextOf(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : TTndString<char>();
}

// The elements of an array; an empty list for any other kind.
inline const TndVariantVector& Elements(const CTndVariant& value) {
  static const TndVariantVector empty;
  return IsArray(value) ? value.GetVector() : empty;
}

// A value the integer rule reads: a number, a truth value or a text.
inline bool IsConvertible(const CTndVariant& value) {
  return value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL || value.GetType() == CTndVariant::TYPE_STRING;
}

inline CTndVariant Int64Value(int64_t number) {
  CTndVariant value;
  value.SetInt64(number);
  return value;
}

}  // namespace tndpokerlib::servicevalues
