#pragma once

#include <cstdint>

#include "foundation/path_resolver.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"

namespace tndpokerlib::media {

using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;

// The media definition and configuration records read as the library's
// records do: a member of another kind than asked reads as the fallback.
using TndRecord::BoolMember;
using TndRecord::Int64Member;
using TndRecord::IsNumberOrBool;
using TndRecord::TextMember;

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
