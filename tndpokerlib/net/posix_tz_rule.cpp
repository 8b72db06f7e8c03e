#include "tndpokerlib/net/posix_tz_rule.h"

#include <algorithm>
#include <cctype>

namespace tndpokerlib {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Instants beyond about 18 billion years are evaluated at this bound, so that
// the calendar arithmetic cannot overflow.
constexpr int64_t kInstantLimit = int64_t{1} << 59;

int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int64_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int64_t YearOfDays(int64_t days) {
  const int64_t shifted = days + 719468;
  const int64_t era = FloorDiv(shifted, 146097);
  const int64_t dayOfEra = shifted - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  return yearOfEra + era * 400 + (monthIndex >= 10 ? 1 : 0);
}

}  // namespace

// Reads the rule text left to right; every Take... answers false without
// moving when the text does not continue as asked.
class CTndPosixTzRule::CCursor {
 public:
  explicit CCursor(std::string_view text) : m_text(text) {}

  bool AtEnd() const { return m_position == m_text.size(); }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_position]; }
  bool Take(char expected) {
    if (AtEnd() || m_text[m_position] != expected) return false;
    ++m_position;
    return true;
  }
  char Next() { return m_text[m_position++]; }
  // A run of at most `maxDigits` decimal digits, at least one.
  bool TakeNumber(int32_t maxDigits, int32_t& value) {
    int32_t digits = 0;
    value = 0;
    while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (Next() - '0');
      ++digits;
    }
    return digits > 0;
  }

 private:
  std::string_view m_text;
  size_t m_position = 0;
};

bool CTndPosixTzRule::Parse(std::string_view text) {
  CTndPosixTzRule parsed;
  CCursor cursor(text);
  if (!ParseName(cursor, parsed.m_standardName)) return false;
  int32_t westSeconds = 0;
  if (!ParseOffset(cursor, 24, westSeconds)) return false;
  parsed.m_standardOffsetSeconds = -westSeconds;
  if (!cursor.AtEnd() && !parsed.ParseDaylightSaving(cursor)) return false;
  if (!cursor.AtEnd()) return false;
  *this = parsed;
  return true;
}

bool CTndPosixTzRule::ParseDaylightSaving(CCursor& cursor) {
  m_hasDaylightSaving = true;
  if (!ParseName(cursor, m_daylightName)) return false;
  m_daylightOffsetSeconds = m_standardOffsetSeconds + 3600;
  if (!cursor.AtEnd() && cursor.Peek() != ',') {
    int32_t westSeconds = 0;
    if (!ParseOffset(cursor, 24, westSeconds)) return false;
    m_daylightOffsetSeconds = -westSeconds;
  }
  // The hour summer time adds by default must not take it past 24 hours east.
  if (m_daylightOffsetSeconds > 24 * 3600) return false;
  // Without dates, the rule of the United States since 2007.
  m_start = {EDateKind::MonthWeekDay, 0, 3, 2, 0, 2 * 3600};
  m_end = {EDateKind::MonthWeekDay, 0, 11, 1, 0, 2 * 3600};
  if (!cursor.Take(',')) return true;
  return ParseDate(cursor, m_start) && cursor.Take(',') && ParseDate(cursor, m_end);
}

void CTndPosixTzRule::Evaluate(int64_t utcSeconds, int32_t& offsetSeconds, std::string& abbreviation) const {
  const bool daylight = IsDaylightSaving(std::clamp(utcSeconds, -kInstantLimit, kInstantLimit));
  offsetSeconds = daylight ? m_daylightOffsetSeconds : m_standardOffsetSeconds;
  abbreviation = daylight ? m_daylightName : m_standardName;
}

bool CTndPosixTzRule::ParseName(CCursor& cursor, std::string& name) {
  name.clear();
  if (cursor.Take('<')) {
    while (std::isalnum(static_cast<unsigned char>(cursor.Peek())) || cursor.Peek() == '+' || cursor.Peek() == '-') {
      name += cursor.Next();
    }
    return cursor.Take('>') && name.size() >= 3;
  }
  while (std::isalpha(static_cast<unsigned char>(cursor.Peek()))) name += cursor.Next();
  return name.size() >= 3;
}

bool CTndPosixTzRule::ParseOffset(CCursor& cursor, int32_t limitHours, int32_t& seconds) {
  const bool negative = cursor.Take('-');
  if (!negative) cursor.Take('+');
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t secondsPart = 0;
  if (!cursor.TakeNumber(3, hours) || hours > limitHours) return false;
  if (cursor.Take(':') && (!cursor.TakeNumber(2, minutes) || minutes > 59)) return false;
  if (cursor.Take(':') && (!cursor.TakeNumber(2, secondsPart) || secondsPart > 59)) return false;
  const int32_t magnitude = hours * 3600 + minutes * 60 + secondsPart;
  seconds = negative ? -magnitude : magnitude;
  return true;
}

bool CTndPosixTzRule::ParseDate(CCursor& cursor, SRuleDate& date) {
  date = SRuleDate();
  if (cursor.Take('M')) {
    date.kind = EDateKind::MonthWeekDay;
    if (!cursor.TakeNumber(2, date.month) || date.month < 1 || date.month > 12) return false;
    if (!cursor.Take('.') || !cursor.TakeNumber(1, date.week) || date.week < 1 || date.week > 5) return false;
    if (!cursor.Take('.') || !cursor.TakeNumber(1, date.weekday) || date.weekday > 6) return false;
  } else if (cursor.Take('J')) {
    date.kind = EDateKind::JulianNoLeap;
    if (!cursor.TakeNumber(3, date.day) || date.day < 1 || date.day > 365) return false;
  } else {
    date.kind = EDateKind::ZeroBasedDay;
    if (!cursor.TakeNumber(3, date.day) || date.day > 365) return false;
  }
  // Rule times may lie outside the day (negative, or up to a week later).
  return !cursor.Take('/') || ParseOffset(cursor, 167, date.timeSeconds);
}

int64_t CTndPosixTzRule::TransitionUtc(const SRuleDate& date, int64_t year, int32_t offsetSeconds) {
  const int64_t yearStart = DaysFromCivil(year, 1, 1);
  int64_t days = yearStart + date.day;
  if (date.kind == EDateKind::JulianNoLeap) {
    days = yearStart + date.day - 1 + (IsLeapYear(year) && date.day >= 60 ? 1 : 0);
  } else if (date.kind == EDateKind::MonthWeekDay) {
    const int64_t monthStart = DaysFromCivil(year, date.month, 1);
    const int64_t firstWeekday = (monthStart % 7 + 7 + 4) % 7;
    int64_t dayOfMonth = (date.weekday - firstWeekday + 7) % 7 + (date.week - 1) * 7;
    while (dayOfMonth >= DaysInMonth(year, date.month)) dayOfMonth -= 7;
    days = monthStart + dayOfMonth;
  }
  return days * kSecondsPerDay + date.timeSeconds - offsetSeconds;
}

bool CTndPosixTzRule::IsDaylightSaving(int64_t utcSeconds) const {
  if (!m_hasDaylightSaving) return false;
  const int64_t year = YearOfDays(FloorDiv(utcSeconds + m_standardOffsetSeconds, kSecondsPerDay));
  const int64_t start = TransitionUtc(m_start, year, m_standardOffsetSeconds);
  const int64_t end = TransitionUtc(m_end, year, m_daylightOffsetSeconds);
  if (start < end) return start <= utcSeconds && utcSeconds < end;
  return !(end <= utcSeconds && utcSeconds < start);
}

}  // namespace tndpokerlib
