#include "tndpokerlib/lobby/helpers/lobby_time_format.h"

#include <climits>
#include <cstdlib>
#include <ctime>

#include "foundation/numeric_cast.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;
using V = CTndVariant;

Text Localized(const Text& id, libvint::CLangLocalizer* given) {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(given);
  return localizer != nullptr ? localizer->GetText(id, false) : Text();
}

int64_t PlayerOffsetSeconds() {
  ITndCommonDBUserSettingsTable* settings = TndGetUserSettingsTable();
  CTndVariant minutes;
  if (settings == nullptr || !settings->GetValue("timeZoneOffset", minutes)) return 0;
  const int64_t value = TndLobbyIntegerOf(minutes);
  if (value > INT64_MAX / 60) return INT64_MAX;
  if (value < INT64_MIN / 60) return INT64_MIN;
  return value * 60;
}

// time + offset, saturated, and never before 1970.
int64_t ShiftedTime(uint64_t time, int64_t offset) {
  const int64_t base = time > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(time);
  int64_t shifted = 0;
  if (__builtin_add_overflow(base, offset, &shifted)) shifted = offset > 0 ? INT64_MAX : 0;
  return shifted < 0 ? 0 : shifted;
}

Text UnitText(const char* id, libvint::CLangLocalizer* localizer) { return Localized(id, localizer); }

}  // namespace

// An integer as the settings and records hold it: the 8-bit type unsigned,
// text by its leading digits, floating values truncated.
int64_t TndLobbyIntegerOf(const CTndVariant& value) {
  switch (value.GetType()) {
    case V::TYPE_CHAR:
      return static_cast<uint8_t>(value.ToInt32());
    case V::TYPE_STRING:
      return std::strtoll(value.GetStringRef().c_str(), nullptr, 10);
    case V::TYPE_FLOAT:
    case V::TYPE_DOUBLE:
      return TndClampToInteger<int64_t>(value.ToDouble());
    case V::TYPE_BOOL:
      return value.ToBool() ? 1 : 0;
    case V::TYPE_UINT64:
      return static_cast<int64_t>(value.ToUInt64());
    default:
      return value.IsNumber() ? value.ToInt64() : 0;
  }
}

TTndString<char>& TndFormatDateTime(TTndString<char>& out, uint64_t time, const TTndString<char>* monthNames,
                                    int32_t monthNameCount, int32_t offset, libvint::CLangLocalizer* localizer) {
  out.clear();
  const int64_t seconds = offset >= -86400 && offset < 86400 ? offset : PlayerOffsetSeconds();
  const time_t shifted = static_cast<time_t>(ShiftedTime(time, seconds));
  struct tm fields {};
  if (gmtime_r(&shifted, &fields) == nullptr) return out;
  Text month;
  if (monthNames != nullptr && fields.tm_mon < monthNameCount) {
    month = monthNames[fields.tm_mon];
  } else {
    month = Localized(Text::Format("common.text.monthAbbrev.month%d", fields.tm_mon + 1), localizer);
  }
  out = Text::Format("%d %s, %02d:%02d", fields.tm_mday, month.c_str(), fields.tm_hour, fields.tm_min);
  return out;
}

TTndString<char> TndFormatDateTime(uint64_t time, int32_t offset, libvint::CLangLocalizer* localizer) {
  Text text;
  return TndFormatDateTime(text, time, nullptr, 0, offset, localizer);
}

TTndString<char>& TndFormatItemTime(TTndString<char>& out, const CTndVariant& item,
                                    libvint::CLangLocalizer* localizer) {
  CTndVariant* time = nullptr;
  const bool hasTime = item.GetType() == V::TYPE_MAP && item.TryGet("time", &time);
  const uint64_t seconds = hasTime ? static_cast<uint64_t>(TndLobbyIntegerOf(*time)) : 0;
  return TndFormatDateTime(out, seconds, nullptr, 0, kTndPlayerTimeZoneOffset, localizer);
}

TTndString<char> TndFormatItemTime(const CTndVariant& item, libvint::CLangLocalizer* localizer) {
  Text text;
  return TndFormatItemTime(text, item, localizer);
}

void TndFormatHoursMinutes(int32_t seconds, const TTndString<char>& hourUnit, const TTndString<char>& minuteUnit,
                           TTndString<char>& out) {
  int32_t hours = seconds / 3600;
  int32_t minutes = seconds / 60 - hours * 60;
  if (seconds % 60 != 0) ++minutes;
  if (minutes == 60) {
    minutes = 0;
    ++hours;
  }
  if (hours > 0) out = Text::Format("%d%s ", hours, hourUnit.c_str());
  out += Text::Format("%d%s", minutes, minuteUnit.c_str());
}

TTndString<char>& TndFormatLevelLength(TTndString<char>& out, uint32_t value, bool inSeconds,
                                       libvint::CLangLocalizer* localizer) {
  if (static_cast<int32_t>(value) < 0) {
    out = Localized("common.text.notAvailableAbbrev", localizer);
    return out;
  }
  const Text minutesUnit = UnitText("units.m", localizer);
  if (!inSeconds) {
    out = Text::Format("%d%s", static_cast<int32_t>(value), minutesUnit.c_str());
  } else if (value <= 90) {
    out = Text::Format("%d%s", static_cast<int32_t>(value), UnitText("units.s", localizer).c_str());
  } else if (value % 60 == 0) {
    out = Text::Format("%d%s", static_cast<int32_t>(value / 60), minutesUnit.c_str());
  } else {
    out = Text::Format("%.1f%s", static_cast<double>(static_cast<float>(value) / 60.0f), minutesUnit.c_str());
  }
  return out;
}

TTndString<char>& TndFormatDurationRange(TTndString<char>& out, uint32_t low, int32_t high, bool inSeconds,
                                         libvint::CLangLocalizer* localizer) {
  if (static_cast<int64_t>(low) == high)
    return TndFormatLevelLength(out, static_cast<uint32_t>(high), inSeconds, localizer);
  if (high < 0) {
    out = Localized("common.text.notAvailableAbbrev", localizer);
    return out;
  }
  const Text m = UnitText("units.m", localizer);
  if (!inSeconds) {
    out = Text::Format("%u-%d%s", low, high, m.c_str());
    return out;
  }
  const Text s = UnitText("units.s", localizer);
  const bool whole = high % 60 == 0;
  const int32_t wholeHigh = high / 60;
  const double h = static_cast<double>(static_cast<float>(high) / 60.0f);
  if (low <= 90 && high <= 90) {
    out = Text::Format("%u-%d%s", low, high, s.c_str());
  } else if (low <= 90) {
    out = whole ? Text::Format("%u%s-%d%s", low, s.c_str(), wholeHigh, m.c_str())
                : Text::Format("%u%s-%.1f%s", low, s.c_str(), h, m.c_str());
  } else if (low % 60 != 0) {
    const double l = static_cast<double>(static_cast<float>(low) / 60.0f);
    out = whole ? Text::Format("%.1f-%d%s", l, wholeHigh, m.c_str()) : Text::Format("%.1f-%.1f%s", l, h, m.c_str());
  } else {
    out = whole ? Text::Format("%u-%d%s", low / 60, wholeHigh, m.c_str())
                : Text::Format("%u-%.1f%s", low / 60, h, m.c_str());
  }
  return out;
}

}  // namespace tndpokerlib
