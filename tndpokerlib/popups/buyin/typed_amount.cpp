#include "tndpokerlib/popups/buyin/typed_amount.h"

#include <limits>

namespace tndpokerlib {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TndParseTypedAmount(const TTndString<char>& text, int64_t& cents) {
  cents = 0;
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t whole = 0;
  bool digits = false;
  bool saturated = false;
  for (; IsDigit(*p); ++p) {
    digits = true;
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (whole > (kLimit - digit) / 10) {
      saturated = true;
      continue;
    }
    whole = whole * 10 + digit;
  }
  uint64_t fraction = 0;
  if (*p == ',' || *p == '.') {
    ++p;
    for (int count = 0; IsDigit(*p); ++p, ++count) {
      digits = true;
      if (count < 2) fraction = fraction * 10 + static_cast<uint64_t>(*p - '0');
      if (count == 0 && !IsDigit(p[1])) fraction *= 10;
    }
  }
  if (!digits) return false;
  if (saturated || whole > (kLimit - fraction) / 100) {
    cents = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return true;
  }
  const int64_t value = static_cast<int64_t>(whole * 100 + fraction);
  cents = negative ? -value : value;
  return true;
}

TTndString<char> TndFormatPlainAmount(int64_t cents) {
  const bool negative = cents < 0;
  // The magnitude in unsigned arithmetic: the smallest int64 has no positive twin.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const unsigned long long units = magnitude / 100;
  const unsigned long long rest = magnitude % 100;
  if (rest == 0) return TTndString<char>::Format("%s%llu", negative ? "-" : "", units);
  return TTndString<char>::Format("%s%llu.%02llu", negative ? "-" : "", units, rest);
}

}  // namespace tndpokerlib
