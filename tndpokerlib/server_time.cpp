#include "tndpokerlib/server_time.h"

#include "foundation/server_clock.h"
#include "platform/clock.h"

namespace tndpokerlib {

namespace {

// 1970-01-01 was a Thursday.
int WeekdayOfDays(int64_t days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }

int64_t FloorDays(int64_t seconds) {
  const int64_t days = seconds / 86400;
  return seconds % 86400 < 0 ? days - 1 : days;
}

}  // namespace

int64_t TndGetServerTime() { return platform::clock::WallUnixSeconds() + TndGetServerClockOffset(); }

int TndGetServerWeekday() { return WeekdayOfDays(FloorDays(TndGetServerTime())); }

int TndGetWeekday(uint64_t seconds) {
  if (seconds == 0) return TndGetServerWeekday();
  return WeekdayOfDays(static_cast<int64_t>(seconds / 86400));
}

}  // namespace tndpokerlib
