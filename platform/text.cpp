#include "platform/text.h"

#include <cstdint>

namespace platform::text {

namespace {

constexpr char32_t kReplacement = kReplacementUnit;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  const char32_t offset = codePoint - 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// What a lead byte announces: how many continuation bytes follow and the range
// the first of them must fall in, which rules out overlong forms, encoded
// surrogates and values beyond U+10FFFF (the Unicode table of well-formed UTF-8).
struct SLeadByte {
  int continuationCount;
  uint8_t firstLow;
  uint8_t firstHigh;
  char32_t initialBits;
};

bool DescribeLeadByte(uint8_t lead, SLeadByte& description) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    description = {1, 0x80, 0xBF, char32_t(lead & 0x1F)};
  } else if (lead == 0xE0) {
    description = {2, 0xA0, 0xBF, char32_t(lead & 0x0F)};
  } else if (lead == 0xED) {
    description = {2, 0x80, 0x9F, char32_t(lead & 0x0F)};
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    description = {2, 0x80, 0xBF, char32_t(lead & 0x0F)};
  } else if (lead == 0xF0) {
    description = {3, 0x90, 0xBF, char32_t(lead & 0x07)};
  } else if (lead == 0xF4) {
    description = {3, 0x80, 0x8F, char32_t(lead & 0x07)};
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    description = {3, 0x80, 0xBF, char32_t(lead & 0x07)};
  } else {
    return false;
  }
  return true;
}

// Decodes the sequence at `position` and moves past it; on an ill-formed
// sequence moves past its maximal subpart only and returns U+FFFD.
char32_t DecodeAt(std::string_view bytes, size_t& position) {
  const auto lead = static_cast<uint8_t>(bytes[position++]);
  if (lead < 0x80) {
    return lead;
  }
  SLeadByte description;
  if (!DescribeLeadByte(lead, description)) {
    return kReplacement;
  }
  char32_t codePoint = description.initialBits;
  uint8_t low = description.firstLow;
  uint8_t high = description.firstHigh;
  for (int i = 0; i < description.continuationCount; ++i) {
    if (position >= bytes.size()) {
      return kReplacement;
    }
    const auto next = static_cast<uint8_t>(bytes[position]);
    if (next < low || next > high) {
      return kReplacement;
    }
    codePoint = (codePoint << 6) | (next & 0x3F);
    ++position;
    low = 0x80;
    high = 0xBF;
  }
  return codePoint;
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  std::u16string units;
  units.reserve(bytes.size());
  size_t position = 0;
  while (position < bytes.size()) {
    AppendUtf16(units, DecodeAt(bytes, position));
  }
  return units;
}

std::string ToUtf8(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 3);
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      const char32_t codePoint = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
      AppendUtf8(bytes, codePoint);
      ++i;
    } else if (IsSurrogate(unit)) {
      AppendUtf8(bytes, kReplacement);
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  return bytes;
}

std::wstring WidenUnits(std::u16string_view units) { return std::wstring(units.begin(), units.end()); }

std::u16string NarrowUnits(std::wstring_view units) {
  std::u16string out;
  out.reserve(units.size());
  for (const wchar_t unit : units) {
    const auto value = static_cast<char32_t>(unit);
    if (value < 0x10000) {
      out.push_back(static_cast<char16_t>(value));
    } else if (value <= kMaxCodePoint) {
      AppendUtf16(out, value);
    } else {
      out.push_back(kReplacementUnit);
    }
  }
  return out;
}

}  // namespace platform::text
