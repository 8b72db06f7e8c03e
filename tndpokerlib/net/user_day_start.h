#pragma once

#include <cstdint>

namespace tndpokerlib {

// The start of the user's day: the UTC second of the local midnight, in the
// user's time zone (TndGetUserTimeZoneName), that begins the day holding the
// UTC instant. The offset taken is the zone's at that midnight, so the answer
// holds on the days a daylight-saving change falls on; only while the zone is
// unknown is the kept offset used. A midnight before 1970 answers 0. Every
// view that asks "which day" (the hand history's day filter, its calendar,
// its export period) goes through this one rule. Any thread.
//   const uint64_t today = TndUserDayStart(TndGetServerTime());
uint64_t TndUserDayStart(uint64_t instant);

// The instant moved into the user's zone by its offset at that instant, for
// writing a local date or clock time; 0 when that falls before 1970.
uint64_t TndUserLocalTime(uint64_t instant);

}  // namespace tndpokerlib
