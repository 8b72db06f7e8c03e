#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

// The value readers the tournament table's sources share.
namespace tndpokerlib::mtt {

// A number, and also a truth value (1 or 0) and a whole decimal text when
// allowed; false, `out` untouched, for anything else or no value.
bool ReadInt64(const CTndVariant* value, bool booleans, bool text, int64_t& out);
// The record's key read as ReadInt64 with truth values and text; `fallback`
// when missing or unreadable.
int64_t Int64Of(const CTndVariant& record, const char* key, int64_t fallback);
// A truth value, or a number (or decimal text) not 0.
bool BoolOf(const CTndVariant& record, const char* key, bool fallback);
// The language text of the id, the id itself without a localizer.
TTndString<char> Localized(const char* id);

}  // namespace tndpokerlib::mtt
