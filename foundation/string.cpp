#include "foundation/string.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "platform/text.h"

namespace {

constexpr size_t kFormatBufferSize = 4096;
constexpr char kInvalidArgument[] = "invalid string argument";
constexpr char kInvalidFormat[] = "invalid arguments format";

// A formatted zero unit ends the text, so `text` is read up to its first zero.
template <class S, class Unit>
void StoreFormatted(S& target, const Unit* text) {
  try {
    target.assign(text);
  } catch (const std::exception&) {
    throw TTndString<char>(kInvalidFormat);
  }
}

bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a run of digits, saturated at INT32_MAX instead of overflowing.
uint64_t ReadIndex(std::string_view digits) {
  constexpr uint64_t kMaxIndex = INT32_MAX;
  uint64_t value = 0;
  for (const char digit : digits) {
    value = std::min(kMaxIndex, value * 10 + uint64_t(digit - '0'));
  }
  return value;
}

std::string_view StripLeadingZeros(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Orders two runs of digits by their value, whatever their length.
int CompareDecimal(std::string_view a, std::string_view b) {
  a = StripLeadingZeros(a);
  b = StripLeadingZeros(b);
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

// printf for wide formats with the meaning they have on the platform the
// formats were written for: "%s" and "%c" take wide (UTF-16) arguments, "%hs",
// "%S", "%hc" and "%C" narrow (UTF-8) ones. Numbers go through the narrow
// snprintf one conversion at a time, so no wide C-library formatting and no
// locale conversion is involved. Output past 4095 units is dropped.
class CWideFormatter {
 public:
  explicit CWideFormatter(va_list* args) : m_args(args) {}

  // False when the format holds a conversion this formatter does not know.
  bool Run(const wchar_t* format) {
    while (*format != L'\0') {
      if (*format != L'%') {
        Put(*format++);
        continue;
      }
      ++format;
      SConversion conversion;
      if (!ParseConversion(format, conversion) || !Convert(conversion)) {
        return false;
      }
    }
    m_units[m_length] = L'\0';
    return true;
  }

  const wchar_t* Text() const { return m_units; }

 private:
  enum class ELength { kNone, kChar, kShort, kLong, kLongLong, kIntMax, kSize, kPtrDiff, kLongDouble };

  struct SConversion {
    std::string flags;
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    ELength length = ELength::kNone;
    wchar_t type = L'\0';
  };

  static constexpr int kMaxWidth = int(kFormatBufferSize);

  static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

  // Widths and precisions beyond the buffer change nothing that is kept.
  static int ReadCount(const wchar_t*& cursor) {
    int count = 0;
    while (IsDigit(*cursor)) {
      count = std::min(kMaxWidth, count * 10 + int(*cursor++ - L'0'));
    }
    return count;
  }

  bool ParseConversion(const wchar_t*& cursor, SConversion& conversion) {
    ParseFlags(cursor, conversion);
    ParseWidth(cursor, conversion);
    ParsePrecision(cursor, conversion);
    ParseLength(cursor, conversion);
    if (*cursor == L'\0') {
      return false;
    }
    conversion.type = *cursor++;
    return true;
  }

  static void ParseFlags(const wchar_t*& cursor, SConversion& conversion) {
    for (; std::wstring_view(L"-+ #0").find(*cursor) != std::wstring_view::npos; ++cursor) {
      const char flag = char(*cursor);
      if (conversion.flags.find(flag) == std::string::npos) {
        conversion.flags.push_back(flag);
      }
      conversion.leftAlign = conversion.leftAlign || flag == '-';
    }
  }

  void ParseWidth(const wchar_t*& cursor, SConversion& conversion) {
    if (*cursor != L'*') {
      conversion.width = IsDigit(*cursor) ? ReadCount(cursor) : -1;
      return;
    }
    ++cursor;
    const int width = va_arg(*m_args, int);
    if (width < 0) {
      conversion.leftAlign = true;
      conversion.flags.push_back('-');
    }
    conversion.width = width < 0 ? (width < -kMaxWidth ? kMaxWidth : -width) : std::min(width, kMaxWidth);
  }

  void ParsePrecision(const wchar_t*& cursor, SConversion& conversion) {
    if (*cursor != L'.') {
      return;
    }
    ++cursor;
    if (*cursor != L'*') {
      conversion.precision = ReadCount(cursor);
      return;
    }
    ++cursor;
    const int precision = va_arg(*m_args, int);
    conversion.precision = precision < 0 ? -1 : std::min(precision, kMaxWidth);
  }

  static void ParseLength(const wchar_t*& cursor, SConversion& conversion) {
    switch (*cursor) {
      case L'h':
        conversion.length = cursor[1] == L'h' ? ELength::kChar : ELength::kShort;
        cursor += conversion.length == ELength::kChar ? 2 : 1;
        return;
      case L'l':
        conversion.length = cursor[1] == L'l' ? ELength::kLongLong : ELength::kLong;
        cursor += conversion.length == ELength::kLongLong ? 2 : 1;
        return;
      case L'j':
        conversion.length = ELength::kIntMax;
        break;
      case L'z':
        conversion.length = ELength::kSize;
        break;
      case L't':
        conversion.length = ELength::kPtrDiff;
        break;
      case L'L':
        conversion.length = ELength::kLongDouble;
        break;
      default:
        return;
    }
    ++cursor;
  }

  bool Convert(const SConversion& conversion) {
    switch (conversion.type) {
      case L'%':
        Put(L'%');
        return true;
      case L's':
        if (conversion.length == ELength::kShort) {
          PutNarrowString(conversion, va_arg(*m_args, const char*));
        } else {
          PutWideString(conversion, va_arg(*m_args, const wchar_t*));
        }
        return true;
      case L'S':
        PutNarrowString(conversion, va_arg(*m_args, const char*));
        return true;
      case L'c':
        PutCharacter(conversion, va_arg(*m_args, int), conversion.length == ELength::kShort);
        return true;
      case L'C':
        PutCharacter(conversion, va_arg(*m_args, int), true);
        return true;
      case L'n':
        // Writing through an argument pointer is never done: the count is dropped.
        static_cast<void>(va_arg(*m_args, void*));
        return true;
      default:
        return PutNumber(conversion);
    }
  }

  bool PutNumber(const SConversion& conversion) {
    const std::wstring_view signedTypes = L"di";
    const std::wstring_view unsignedTypes = L"ouxX";
    const std::wstring_view floatTypes = L"fFeEgGaA";
    char text[kFormatBufferSize];
    int written = -1;
    if (signedTypes.find(conversion.type) != std::wstring_view::npos) {
      written = FormatSigned(conversion, text);
    } else if (unsignedTypes.find(conversion.type) != std::wstring_view::npos) {
      written = FormatUnsigned(conversion, text);
    } else if (floatTypes.find(conversion.type) != std::wstring_view::npos) {
      written = conversion.length == ELength::kLongDouble
                    ? snprintf(text, sizeof text, NarrowConversion(conversion).c_str(), va_arg(*m_args, long double))
                    : snprintf(text, sizeof text, NarrowConversion(conversion).c_str(), va_arg(*m_args, double));
    } else if (conversion.type == L'p') {
      written = snprintf(text, sizeof text, NarrowConversion(conversion).c_str(), va_arg(*m_args, void*));
    } else {
      return false;
    }
    if (written < 0) {
      return false;
    }
    const size_t kept = std::min(size_t(written), sizeof text - 1);
    for (size_t i = 0; i < kept; ++i) {
      Put(wchar_t(static_cast<unsigned char>(text[i])));
    }
    return true;
  }

  int FormatSigned(const SConversion& conversion, char* text) {
    const std::string narrow = NarrowConversion(conversion);
    switch (conversion.length) {
      case ELength::kLong:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, long));
      case ELength::kLongLong:
      case ELength::kLongDouble:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, long long));
      case ELength::kIntMax:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, intmax_t));
      case ELength::kSize:
      case ELength::kPtrDiff:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, ptrdiff_t));
      default:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, int));
    }
  }

  int FormatUnsigned(const SConversion& conversion, char* text) {
    const std::string narrow = NarrowConversion(conversion);
    switch (conversion.length) {
      case ELength::kLong:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, unsigned long));
      case ELength::kLongLong:
      case ELength::kLongDouble:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, unsigned long long));
      case ELength::kIntMax:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, uintmax_t));
      case ELength::kSize:
      case ELength::kPtrDiff:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, size_t));
      default:
        return snprintf(text, kFormatBufferSize, narrow.c_str(), va_arg(*m_args, unsigned int));
    }
  }

  // The conversion as a narrow format of its own, with "*" already resolved.
  static std::string NarrowConversion(const SConversion& conversion) {
    static constexpr const char* kLengthText[] = {"", "hh", "h", "l", "ll", "j", "z", "t", "L"};
    std::string narrow(1, '%');
    narrow += conversion.flags;
    if (conversion.width >= 0) {
      narrow += std::to_string(conversion.width);
    }
    if (conversion.precision >= 0) {
      narrow += '.';
      narrow += std::to_string(conversion.precision);
    }
    const bool isFloat = std::wstring_view(L"fFeEgGaA").find(conversion.type) != std::wstring_view::npos;
    if (conversion.type != L'p' && (!isFloat || conversion.length == ELength::kLongDouble)) {
      const bool integerLongDouble = !isFloat && conversion.length == ELength::kLongDouble;
      narrow += integerLongDouble ? "ll" : kLengthText[int(conversion.length)];
    }
    narrow.push_back(char(conversion.type));
    return narrow;
  }

  // The precision bounds how much of the argument is read.
  void PutWideString(const SConversion& conversion, const wchar_t* text) {
    if (text == nullptr) {
      text = L"(null)";
    }
    size_t length = 0;
    while ((conversion.precision < 0 || length < size_t(conversion.precision)) && text[length] != L'\0') {
      ++length;
    }
    PutPadded(conversion, std::wstring_view(text, length));
  }

  void PutNarrowString(const SConversion& conversion, const char* text) {
    if (text == nullptr) {
      text = "(null)";
    }
    size_t length = 0;
    while ((conversion.precision < 0 || length < size_t(conversion.precision)) && text[length] != '\0') {
      ++length;
    }
    const std::wstring units = platform::text::WidenUnits(platform::text::FromUtf8(std::string_view(text, length)));
    PutPadded(conversion, units);
  }

  // A narrow character is one byte of UTF-8: only ASCII stands on its own.
  void PutCharacter(const SConversion& conversion, int value, bool narrow) {
    if (narrow) {
      const auto byte = static_cast<unsigned char>(value);
      const wchar_t unit = byte < 0x80 ? wchar_t(byte) : wchar_t(platform::text::kReplacementUnit);
      PutPadded(conversion, std::wstring_view(&unit, 1));
      return;
    }
    const wchar_t character = wchar_t(value);
    PutPadded(conversion, std::wstring_view(&character, 1));
  }

  void PutPadded(const SConversion& conversion, std::wstring_view units) {
    const size_t width = conversion.width > 0 ? size_t(conversion.width) : 0;
    const size_t padding = width > units.size() ? width - units.size() : 0;
    if (!conversion.leftAlign) {
      PutSpaces(padding);
    }
    for (const wchar_t unit : units) {
      Put(unit);
    }
    if (conversion.leftAlign) {
      PutSpaces(padding);
    }
  }

  void PutSpaces(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      Put(L' ');
    }
  }

  // A wchar_t beyond U+FFFF (a wide literal of this platform) is stored as its
  // surrogate pair, so that the text holds UTF-16 units only.
  void Put(wchar_t unit) {
    if (static_cast<char32_t>(unit) <= 0xFFFF) {
      PutUnit(unit);
      return;
    }
    for (const char16_t part : platform::text::NarrowUnits(std::wstring_view(&unit, 1))) {
      PutUnit(wchar_t(part));
    }
  }

  void PutUnit(wchar_t unit) {
    if (m_length < kFormatBufferSize - 1) {
      m_units[m_length++] = unit;
    }
  }

  va_list* m_args;
  wchar_t m_units[kFormatBufferSize];
  size_t m_length = 0;
};

}  // namespace

template <class C, class Traits, class Allocator>
TTndString<C, Traits, Allocator>::TTndString(const TTndString& source, size_t position, size_t length) {
  if (position > source.size()) {
    throw std::out_of_range("invalid string position");
  }
  Base::assign(source, position, length);
}

template <class C, class Traits, class Allocator>
TTndString<C, Traits, Allocator>& TTndString<C, Traits, Allocator>::Assign(const C* text) {
  if (text == nullptr) {
    Base::clear();
    return *this;
  }
  Base::assign(text);
  return *this;
}

template <class C, class Traits, class Allocator>
TTndString<C, Traits, Allocator>& TTndString<C, Traits, Allocator>::Assign(const TTndString& text) {
  Base::assign(text);
  return *this;
}

template <>
TTndString<char>& TTndString<char>::FormatV(const char* format, va_list args) {
  if (format == nullptr) {
    throw std::invalid_argument(kInvalidArgument);
  }
  char text[kFormatBufferSize];
  if (vsnprintf(text, sizeof text, format, args) < 0) {
    text[0] = '\0';
  }
  StoreFormatted(*this, text);
  return *this;
}

template <class C, class Traits, class Allocator>
TTndString<char> TTndString<C, Traits, Allocator>::Format(const char* format, ...) {
  TTndString<char> text;
  va_list args;
  va_start(args, format);
  try {
    text.FormatV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

template <>
__attribute__((format(printf, 2, 3))) TTndString<char>& TTndString<char>::FormatInPlace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  try {
    FormatV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return *this;
}

template <>
TTndString<wchar_t>& TTndString<wchar_t>::FormatWideV(const wchar_t* format, va_list args) {
  if (format == nullptr) {
    throw std::invalid_argument(kInvalidArgument);
  }
  va_list arguments;
  va_copy(arguments, args);
  CWideFormatter formatter(&arguments);
  const bool formatted = formatter.Run(format);
  va_end(arguments);
  StoreFormatted(*this, formatted ? formatter.Text() : L"");
  return *this;
}

template <class C, class Traits, class Allocator>
TTndString<wchar_t> TTndString<C, Traits, Allocator>::FormatWide(const wchar_t* format, ...) {
  TTndString<wchar_t> text;
  va_list args;
  va_start(args, format);
  try {
    text.FormatWideV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

template <>
uint32_t TTndString<char>::Split(std::vector<TTndString>& parts, const TTndString& separator) const {
  std::array<bool, 256> isSeparator{};
  for (const char c : separator) {
    isSeparator[static_cast<unsigned char>(c)] = true;
  }
  uint32_t count = 0;
  size_t start = 0;
  for (size_t i = 0; i < size(); ++i) {
    if (isSeparator[static_cast<unsigned char>((*this)[i])]) {
      parts.emplace_back(substr(start, i - start));
      ++count;
      start = i + 1;
    }
  }
  if (start < size()) {
    parts.emplace_back(substr(start));
    ++count;
  }
  return count;
}

template <>
TTndString<char>& TTndString<char>::TrimRight(const TTndString& set) {
  const size_t last = find_last_not_of(set);
  erase(last == npos ? 0 : last + 1);
  return *this;
}

template <>
TTndString<char>& TTndString<char>::MakeLower() {
  for (char& c : *this) {
    if (c >= 'A' && c <= 'Z') {
      c = char(c + 32);
    }
  }
  return *this;
}

template <>
TTndString<char>& TTndString<char>::MakeSpacesNonBreaking() {
  size_t at = find(' ');
  while (at != npos) {
    replace(at, 1, "\xC2\xA0");
    at = find(' ', at + 2);
  }
  return *this;
}

template <>
TTndString<char>& TTndString<char>::MakeUpper() {
  for (char& c : *this) {
    if (c >= 'a' && c <= 'z') {
      c = char(c - 32);
    }
  }
  return *this;
}

template <>
TTndString<char> TTndString<char>::ReplacePlaceholders(const TTndString& pattern,
                                                       const std::map<TTndString, TTndString>& values) {
  TTndString output;
  TTndString name;
  bool inside = false;
  for (const char c : pattern) {
    if (c == '{' && !inside) {
      name.clear();
      inside = true;
    } else if (c == '}' && inside) {
      const auto found = values.find(name);
      if (found != values.end()) {
        output += found->second;
      } else {
        output += '{' + name + '}';
      }
      inside = false;
    } else {
      (inside ? name : output).push_back(c);
    }
  }
  return output;
}

template <>
TTndString<char> TTndString<char>::FormatIndexedTexts(const char* pattern, const std::vector<const char*>& texts) {
  if (pattern == nullptr) {
    return TTndString();
  }
  const uint64_t count = TndCountPlaceholders(pattern);
  TndPlaceholderMap values;
  for (uint64_t i = 0; i < count; ++i) {
    values[TTndString(std::to_string(i))] = i < texts.size() ? TTndString(texts[i]) : TTndString();
  }
  return ReplacePlaceholders(pattern, values);
}

// A function-local object, so that it is ready whatever the order of static
// initialisation of the callers.
const TTndString<char>& TndEmptyString() {
  static const TTndString<char> empty;
  return empty;
}

uint64_t TndCountPlaceholders(const char* pattern) {
  const std::string_view text = pattern == nullptr ? std::string_view() : std::string_view(pattern);
  size_t close = text.rfind('}');
  uint64_t count = 0;
  while (close != std::string_view::npos && close != 0) {
    const size_t open = text.rfind('{', close);
    if (open == std::string_view::npos) {
      break;
    }
    const std::string_view candidate = text.substr(open + 1, close - open - 1);
    if (IsDigits(candidate)) {
      count = std::max(count, ReadIndex(candidate) + 1);
    }
    close = text.rfind('}', close - 1);
  }
  return count;
}

TTndString<wchar_t> TndUtf8ToWide(const TTndString<char>& text) {
  return TTndString<wchar_t>(platform::text::WidenUnits(platform::text::FromUtf8(text)));
}

TTndString<char> TndWideToUtf8(const TTndString<wchar_t>& text) {
  if (text.empty()) {
    return TndEmptyString();
  }
  // An embedded zero unit ends the text.
  const std::wstring_view units(text.c_str());
  return TTndString<char>(platform::text::ToUtf8(platform::text::NarrowUnits(units)));
}

TTndString<char> TndGetFileExtension(const TTndString<char>& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == TTndString<char>::npos) {
    return fileName;
  }
  return TTndString<char>(fileName.substr(dot + 1));
}

bool TndIsVersionString(const TTndString<char>& text) {
  if (text.empty()) {
    return false;
  }
  std::vector<TTndString<char>> parts;
  text.Split(parts, ".");
  return std::all_of(parts.begin(), parts.end(),
                     [](const TTndString<char>& part) { return !part.empty() && IsDigits(part); });
}

int32_t TndCompareVersionStrings(const TTndString<char>& a, const TTndString<char>& b) {
  const bool aIsVersion = TndIsVersionString(a);
  const bool bIsVersion = TndIsVersionString(b);
  if (!aIsVersion) {
    return bIsVersion ? 1 : 0;
  }
  if (!bIsVersion) {
    return -1;
  }
  std::vector<TTndString<char>> aParts;
  std::vector<TTndString<char>> bParts;
  a.Split(aParts, ".");
  b.Split(bParts, ".");
  const size_t partCount = std::max(aParts.size(), bParts.size());
  for (size_t i = 0; i < partCount; ++i) {
    const std::string_view aPart = i < aParts.size() ? std::string_view(aParts[i]) : std::string_view("0");
    const std::string_view bPart = i < bParts.size() ? std::string_view(bParts[i]) : std::string_view("0");
    const int order = CompareDecimal(aPart, bPart);
    if (order != 0) {
      return order > 0 ? -1 : 1;
    }
  }
  return 0;
}

template class TTndString<char>;
template class TTndString<wchar_t>;
