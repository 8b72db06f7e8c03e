#pragma once

#include <cstdint>

// Calendar arithmetic on the proleptic Gregorian calendar, by day counts
// from 1970-01-01, so that no answer depends on the process's own time zone.
// Months count 1-12. Any thread.
namespace historydates {

// Days from 1970-01-01 to the date (negative before it).
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day);
// The date of the day count.
void CivilFromDays(int64_t days, int64_t& year, int32_t& month, int32_t& day);
// 0 Sunday ... 6 Saturday.
int32_t Weekday(int64_t year, int32_t month, int32_t day);
int32_t DaysInMonth(int64_t year, int32_t month);
// The UTC second of the date's midnight.
int64_t UtcMidnight(int64_t year, int32_t month, int32_t day);

}  // namespace historydates
