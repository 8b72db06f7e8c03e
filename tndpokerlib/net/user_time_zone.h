#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "tndpokerlib/net/user_time_zone_settings.h"

namespace tndpokerlib {

// The user's time zone is the user setting "timeZone" (a zone name of the
// time-zone database). The process keeps its name, its current UTC offset in
// minutes and its abbreviation, which the formatters read; they are 60 and
// "CET" (no name) until the zone is first computed. Any thread may call these.

// Answers the user settings, or null while there are none.
using TndUserTimeZoneSettingsSource = std::function<ITndUserTimeZoneSettings*()>;
void TndSetUserTimeZoneSettingsSource(TndUserTimeZoneSettingsSource source);

// Reads "timeZone", computes that zone's offset and abbreviation at the
// server's current time and keeps them with the name; stores "timeZoneOffset"
// (int32 minutes) and "timeZoneAbbreviation" in the settings where they
// differ from what the settings hold. Without settings, without a zone or for
// a zone the database does not know, nothing changes. Called by the settings
// table with its lock held, so it never calls the settings while holding a
// lock of its own.
void TndUpdateUserTimeZone();
// Makes `zone` the user's time zone: false when it equals the current user
// zone, when the database does not know it, or without settings; otherwise
// keeps it as above and merges {"timeZone", "timeZoneOffset",
// "timeZoneAbbreviation"} into the settings in one step; true.
bool TndSetUserTimeZone(const TTndString<char>& zone);
// The user zone's offset and abbreviation at the UTC instant; the kept ones
// when the user has no zone or it cannot be evaluated.
void TndGetUserTimeZoneOffset(uint64_t instant, int32_t& offsetMinutes, TTndString<char>& abbreviation);

int32_t TndGetUserTimeZoneOffsetMinutes();
TTndString<char> TndGetUserTimeZoneAbbreviation();
// Empty until a zone has been computed.
TTndString<char> TndGetUserTimeZoneName();
// Back to 60, "CET" and no name, as at process start.
void TndResetUserTimeZone();

}  // namespace tndpokerlib
