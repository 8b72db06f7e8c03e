#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// UTC seconds as text through a strftime format ("%Y-%m-%d  %H:%M"). With
// `inUserZone` the user's kept time-zone offset is added first (an instant
// before 1970 counts as 1970); with `withAbbreviation` a no-break space
// (U+00A0) and the user's time-zone abbreviation follow. Empty for an empty
// format or a text of more than 255 bytes. Any thread.
TTndString<char> TndFormatLocalDateTime(uint64_t utcSeconds, const char* format, bool inUserZone,
                                        bool withAbbreviation);

}  // namespace tndpokerlib
