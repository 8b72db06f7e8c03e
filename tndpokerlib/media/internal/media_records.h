#pragma once

#include <cstdint>

#include "foundation/path_resolver.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/internal/payload_reading.h"

namespace tndpokerlib::media {

using payload::Elements;
using payload::IsArray;
using payload::IsMap;
using payload::Member;

// Readers of the media definition and configuration records: a member of
// another kind than asked reads as the fallback, never throws.
inline bool IsNumberOrBool(const CTndVariant& value) {
  return value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL;
}

inline int64_t Int64Member(const CTndVariant& object, const char* key, int64_t fallback) {
  const CTndVariant& value = Member(object, key);
  return IsNumberOrBool(value) ? value.ToInt64() : fallback;
}

inline bool BoolMember(const CTndVariant& object, const char* key, bool fallback) {
  const CTndVariant& value = Member(object, key);
  return IsNumberOrBool(value) ? value.ToBool() : fallback;
}

inline TTndString<char> TextMember(const CTndVariant& object, const char* key, const TTndString<char>& fallback) {
  const CTndVariant& value = Member(object, key);
  return value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : fallback;
}

// A real path or a virtual one ("app:/..."): read where it is, never fetched.
inline bool IsLocalPath(const TTndString<char>& name) {
  if (name.starts_with("/")) return true;
  const size_t colon = name.find(':');
  return colon != TTndString<char>::npos && TndIsPrefixWord(name.substr(0, colon));
}

// `base` with each member of `overrides` put in its place (one level deep).
inline CTndVariant Overridden(const CTndVariant& base, const CTndVariant& overrides) {
  CTndVariant merged;
  merged.DeepCopyFrom(base);
  if (!IsMap(merged)) merged.SetType(CTndVariant::TYPE_MAP, true);
  if (!IsMap(overrides)) return merged;
  for (const auto& [key, value] : overrides.GetMap()) {
    if (value) merged.SetKey(key.c_str(), *value);
  }
  return merged;
}

}  // namespace tndpokerlib::media
