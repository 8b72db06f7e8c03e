#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CLangLocalizer;
}

namespace tndpokerlib {

// The short time and duration texts of the lobby: tournament start dates,
// level lengths and ranges. Texts come from the given localizer, else the
// default one, without falling back to the id (missing texts are empty; the
// numbers are still written). Any thread.
//   TndFormatDateTime(text, start, nullptr, 0, 3600);  // "14 Nov, 23:13"

// Offsets from -86400 up to (not including) 86400 are seconds east of UTC;
// any other value means the player's zone (the user setting
// "timeZoneOffset", in minutes; 0 without it).
inline constexpr int32_t kTndPlayerTimeZoneOffset = 86400;

// "%d %s, %02d:%02d": day, month name, hours, minutes of the shifted time
// read as UTC. `monthNames` (count 12) or the "common.text.monthAbbrev.monthN"
// texts. Shifted times before 1970 read as 1970; a time the calendar cannot
// hold gives the empty text.
TTndString<char>& TndFormatDateTime(TTndString<char>& out, uint64_t time, const TTndString<char>* monthNames,
                                    int32_t monthNameCount, int32_t offset,
                                    libvint::CLangLocalizer* localizer = nullptr);
TTndString<char> TndFormatDateTime(uint64_t time, int32_t offset = kTndPlayerTimeZoneOffset,
                                   libvint::CLangLocalizer* localizer = nullptr);
// The record's "time" in the player's zone; a record without one shows 0.
TTndString<char>& TndFormatItemTime(TTndString<char>& out, const CTndVariant& item,
                                    libvint::CLangLocalizer* localizer = nullptr);
TTndString<char> TndFormatItemTime(const CTndVariant& item, libvint::CLangLocalizer* localizer = nullptr);
// "1h 2m": minutes rounded up, carried into the hours. The hours part
// replaces `out` and is written only when there are hours; the minutes part
// is appended.
void TndFormatHoursMinutes(int32_t seconds, const TTndString<char>& hourUnit, const TTndString<char>& minuteUnit,
                           TTndString<char>& out);
// A tournament level's length: "45s" up to 90 seconds, then "2m" or "2.5m";
// `inSeconds` false: the value is minutes. Negative (as signed) values give
// "common.text.notAvailableAbbrev". Named apart from the clock-form duration
// of the net layer, whose arguments it would otherwise be confused with.
TTndString<char>& TndFormatLevelLength(TTndString<char>& out, uint32_t value, bool inSeconds,
                                       libvint::CLangLocalizer* localizer = nullptr);
// TndFormatLevelLength.
inline TTndString<char>& TndFormatLevelDuration(TTndString<char>& out, uint32_t value, bool inSeconds,
                                                libvint::CLangLocalizer* localizer = nullptr) {
  return TndFormatLevelLength(out, value, inSeconds, localizer);
}
// "30s-2.5m", "2-5m"; equal ends give the single length.
TTndString<char>& TndFormatDurationRange(TTndString<char>& out, uint32_t low, int32_t high, bool inSeconds,
                                         libvint::CLangLocalizer* localizer = nullptr);

// An integer as the settings and records hold it: the 8-bit type unsigned,
// text by its leading digits, floating values truncated, anything else 0.
int64_t TndLobbyIntegerOf(const CTndVariant& value);

}  // namespace tndpokerlib
