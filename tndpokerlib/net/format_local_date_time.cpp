#include "tndpokerlib/net/format_local_date_time.h"

#include <ctime>
#include <limits>

#include "platform/clock.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace tndpokerlib {

namespace {

constexpr const char* kNoBreakSpace = "\xC2\xA0";

// The instant shifted by the offset, floored at 0 and kept inside int64.
int64_t Shifted(uint64_t utcSeconds, int32_t offsetMinutes) {
  constexpr uint64_t kLatest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) / 2;
  const int64_t instant = static_cast<int64_t>(utcSeconds < kLatest ? utcSeconds : kLatest);
  const int64_t shifted = instant + int64_t{offsetMinutes} * 60;
  return shifted < 0 ? 0 : shifted;
}

}  // namespace

TTndString<char> TndFormatLocalDateTime(uint64_t utcSeconds, const char* format, bool inUserZone,
                                        bool withAbbreviation) {
  if (format == nullptr || *format == '\0') return TTndString<char>();
  const int64_t local = Shifted(utcSeconds, inUserZone ? TndGetUserTimeZoneOffsetMinutes() : 0);
  std::tm fields{};
  if (!platform::clock::UtcFields(local, fields)) return TTndString<char>();
  char buffer[256];
  const size_t length = std::strftime(buffer, sizeof buffer, format, &fields);
  if (length == 0) return TTndString<char>();
  TTndString<char> text(buffer, length);
  if (withAbbreviation) text += kNoBreakSpace + TndGetUserTimeZoneAbbreviation();
  return text;
}

}  // namespace tndpokerlib
