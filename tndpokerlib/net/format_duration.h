#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// A number of seconds as a duration text with the units of the default
// localizer ("units.minutesShorter", "units.h", "units.days"; "min", "h" and
// "days" without a localizer or text):
//   below an hour: clock form "05:07", short form "5:07", else "5min";
//   from an hour:  clock form "2:05:07", else below a day "2h 5min";
//   from a day:    "3 days" for whole days or 30 days and more, else "3d 4h".
// Returns `out`. Any thread.
TTndString<char>& TndFormatDuration(TTndString<char>& out, uint64_t seconds, bool clockForm, bool shortForm);
TTndString<char> TndFormatDuration(uint64_t seconds, bool clockForm, bool shortForm);

// The short-form duration from the server's now to the server time
// `serverSeconds`; empty when that time is not in the future.
TTndString<char> TndFormatTimeUntil(uint64_t serverSeconds);

}  // namespace tndpokerlib
