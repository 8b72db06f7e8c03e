#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tndpokerlib {

// A POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3": a standard offset and
// designation, optionally a daylight-saving one with the dates it starts and
// ends each year. Time-zone files carry one as their footer for the instants
// after their last transition. Immutable once parsed; any thread may evaluate.
//   CTndPosixTzRule rule; rule.Parse("EST5EDT,M3.2.0,M11.1.0");
//   rule.Evaluate(instant, offsetSeconds, abbreviation);
class CTndPosixTzRule {
 public:
  // False, leaving the rule as it was, for text that is not a whole TZ rule
  // (names of fewer than three letters, offsets past 24 hours, dates out of
  // range, trailing characters).
  bool Parse(std::string_view text);
  // The offset east of UTC in seconds and the designation in effect at the
  // UTC instant.
  void Evaluate(int64_t utcSeconds, int32_t& offsetSeconds, std::string& abbreviation) const;

 private:
  enum class EDateKind { JulianNoLeap, ZeroBasedDay, MonthWeekDay };

  // A yearly date of a rule and the local time of day it takes effect at.
  struct SRuleDate {
    EDateKind kind = EDateKind::MonthWeekDay;
    int32_t day = 0;
    int32_t month = 0;
    int32_t week = 0;
    int32_t weekday = 0;
    int32_t timeSeconds = 2 * 3600;
  };

  class CCursor;

  // The part after the standard offset: name, optional offset, optional dates.
  bool ParseDaylightSaving(CCursor& cursor);
  static bool ParseName(CCursor& cursor, std::string& name);
  static bool ParseOffset(CCursor& cursor, int32_t limitHours, int32_t& seconds);
  static bool ParseDate(CCursor& cursor, SRuleDate& date);
  // The UTC instant at which `date` of `year` happens on a clock running at
  // `offsetSeconds` east of UTC.
  static int64_t TransitionUtc(const SRuleDate& date, int64_t year, int32_t offsetSeconds);
  bool IsDaylightSaving(int64_t utcSeconds) const;

  std::string m_standardName;
  int32_t m_standardOffsetSeconds = 0;
  bool m_hasDaylightSaving = false;
  std::string m_daylightName;
  int32_t m_daylightOffsetSeconds = 0;
  SRuleDate m_start;
  SRuleDate m_end;
};

}  // namespace tndpokerlib
