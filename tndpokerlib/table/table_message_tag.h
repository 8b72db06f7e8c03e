#pragma once

#include <cstddef>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// The `index`-th text of a table message's "tags", empty when there is none
// or it is no text.
inline TTndString<char> TndTableMessageTag(const CTndObject& message, size_t index) {
  const auto found = message.GetEntries().find("tags");
  if (found == message.GetEntries().end() || !found->second) return {};
  const CTndVariant& tags = *found->second;
  if (tags.GetType() != CTndVariant::TYPE_VECTOR || tags.Count() <= index) return {};
  const auto& entry = tags.GetVector()[index];
  return entry && entry->GetType() == CTndVariant::TYPE_STRING ? entry->GetStringRef() : TTndString<char>();
}

}  // namespace tndpokerlib
