#include "tndpokerlib/net/user_day_start.h"

#include "foundation/string.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace tndpokerlib {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t OffsetSecondsAt(int64_t instant) {
  int32_t offsetMinutes = 0;
  TTndString<char> abbreviation;
  TndGetUserTimeZoneOffset(static_cast<uint64_t>(instant < 0 ? 0 : instant), offsetMinutes, abbreviation);
  return static_cast<int64_t>(offsetMinutes) * 60;
}

int64_t FloorToDay(int64_t seconds) {
  const int64_t days = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
  return days * kSecondsPerDay;
}

}  // namespace

uint64_t TndUserDayStart(uint64_t instant) {
  if (instant > static_cast<uint64_t>(INT64_MAX / 2)) return 0;
  const int64_t utc = static_cast<int64_t>(instant);
  const int64_t localMidnight = FloorToDay(utc + OffsetSecondsAt(utc));
  // The offset of the instant may differ from the midnight's (a change in
  // the early hours); the midnight's own offset decides, found in two steps.
  int64_t start = localMidnight - OffsetSecondsAt(localMidnight - OffsetSecondsAt(utc));
  start = localMidnight - OffsetSecondsAt(start);
  return start < 0 ? 0 : static_cast<uint64_t>(start);
}

uint64_t TndUserLocalTime(uint64_t instant) {
  if (instant > static_cast<uint64_t>(INT64_MAX / 2)) return instant;
  const int64_t local = static_cast<int64_t>(instant) + OffsetSecondsAt(static_cast<int64_t>(instant));
  return local < 0 ? 0 : static_cast<uint64_t>(local);
}

}  // namespace tndpokerlib
