#include "tndpokerlib/net/parse_date.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ctime>
#include <vector>

namespace tndpokerlib {

namespace {

// As atoi reads it (leading white space, a sign, the digits that follow; 0
// without digits) in the "C" locale, with values clamped to a range the date
// arithmetic below cannot overflow.
int ReadInt(const TTndString<char>& part) {
  constexpr long long kLimit = 1000000;
  const char* first = part.c_str();
  const char* last = first + part.size();
  while (first != last && std::strchr(" \t\n\v\f\r", *first) != nullptr) ++first;
  const bool negative = first != last && *first == '-';
  if (first != last && (*first == '+' || *first == '-')) ++first;
  long long magnitude = 0;
  const auto [end, error] = std::from_chars(first, last, magnitude);
  if (error == std::errc::result_out_of_range) magnitude = kLimit;
  if (end == first) magnitude = 0;
  magnitude = std::min(magnitude, kLimit);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

uint64_t TndParseDate(const TTndString<char>& text, int hour, int minute, int second) {
  std::vector<TTndString<char>> parts;
  if (text.Split(parts, "-") != 3) return kTndParseDateFailed;
  std::tm fields{};
  fields.tm_year = ReadInt(parts[0]) - 1900;
  fields.tm_mon = ReadInt(parts[1]) - 1;
  fields.tm_mday = ReadInt(parts[2]);
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  const time_t seconds = timegm(&fields);
  // timegm leaves the fields normalised: the year is the one the moment falls in.
  if (seconds < 0 || fields.tm_year > 9999 - 1900) return kTndParseDateFailed;
  return static_cast<uint64_t>(seconds);
}

}  // namespace tndpokerlib
