#include "foundation/defparser/def_numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>

#include "foundation/classic_locale.h"

namespace tnddefparser {

namespace {

bool ConsumedAll(const TTndString<char>& text, const char* end) { return end == text.c_str() + text.size(); }

// The common case of a few decimal digits, read as strtoll would read them.
bool ReadShortDecimal(std::string_view text, int64_t& value) {
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() <= sign || text.size() > sign + 18) {
    return false;
  }
  int64_t magnitude = 0;
  for (size_t i = sign; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') {
      return false;
    }
    magnitude = magnitude * 10 + (c - '0');
  }
  value = sign != 0 ? -magnitude : magnitude;
  return true;
}

// Plain decimal text ("-12.75") of at most 15 digits: the digits and the power
// of ten are exact doubles, so one division rounds exactly as strtod does.
bool ReadShortReal(std::string_view text, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  uint64_t digits = 0;
  int digitCount = 0;
  int fractionDigits = 0;
  bool afterPoint = false;
  for (size_t i = sign; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !afterPoint) {
      afterPoint = true;
      continue;
    }
    if (c < '0' || c > '9' || digitCount == 15) {
      return false;
    }
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
    ++digitCount;
    fractionDigits += afterPoint ? 1 : 0;
  }
  if (digitCount == 0) {
    return false;
  }
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
  value = sign != 0 ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool TndDefReadInteger(std::string_view digits, int64_t& value) {
  if (ReadShortDecimal(digits, value)) {
    return true;
  }
  const TTndString<char> text(digits);
  const int base = text.compare(0, 2, "0x") == 0 ? 16 : 10;
  char* end = nullptr;
  value = strtoll_l(text.c_str(), &end, base, TndClassicLocale());
  return !text.empty() && ConsumedAll(text, end);
}

bool TndDefReadReal(std::string_view digits, double& value) {
  if (ReadShortReal(digits, value)) {
    return true;
  }
  const TTndString<char> text(digits);
  char* end = nullptr;
  errno = 0;
  value = strtod_l(text.c_str(), &end, TndClassicLocale());
  return end != text.c_str() && errno != ERANGE;
}

int32_t TndDefLeadingInt32(std::string_view digits) {
  const TTndString<char> text(digits);
  const long long value = strtoll_l(text.c_str(), nullptr, 10, TndClassicLocale());
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

bool TndDefReadIndex(const TTndString<char>& text, unsigned long& index) {
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  index = strtoul_l(text.c_str(), &end, 10, TndClassicLocale());
  return ConsumedAll(text, end);
}

long TndDefReadHexLong(const char* bytes, int count) {
  char buffer[9] = {};
  std::memcpy(buffer, bytes, static_cast<size_t>(count));
  return strtol_l(buffer, nullptr, 16, TndClassicLocale());
}

unsigned long TndDefReadHexULong(const char* bytes, int count) {
  char buffer[9] = {};
  std::memcpy(buffer, bytes, static_cast<size_t>(count));
  return strtoul_l(buffer, nullptr, 16, TndClassicLocale());
}

}  // namespace tnddefparser
