#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// The value TndParseDate answers for text it cannot convert (all bits set).
inline constexpr uint64_t kTndParseDateFailed = UINT64_MAX;

// "year-month-day" (each part read as atoi reads it) at the given time of day,
// read as UTC, in seconds since 1970. Fields out of range roll over into the
// next unit ("2024-13-01" is 2025-01-01), as the calendar conversion does.
// kTndParseDateFailed for a text of other than three parts, or a moment
// before 1970 or after the year 9999.
uint64_t TndParseDate(const TTndString<char>& text, int hour, int minute, int second);

}  // namespace tndpokerlib
