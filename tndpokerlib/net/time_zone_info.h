#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// The UTC offset in minutes (east positive, daylight saving included) and the
// abbreviation of the named zone of the time-zone database ("Europe/Paris")
// at the UTC instant. The zones are the system's TZif files (the folder named
// by TZDIR, else the standard zoneinfo folder), each read once and kept for
// the process. False, leaving both outputs as they were, for a zone the
// database does not know or a name that is not a zone name. Any thread.
bool TndGetTimeZoneInfoAt(const TTndString<char>& zone, uint64_t instant, int& offsetMinutes,
                          TTndString<char>& abbreviation);

}  // namespace tndpokerlib
