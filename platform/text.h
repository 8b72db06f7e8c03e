#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 conversion for the whole program, written here so that no
// locale, iconv or codecvt state takes part. Wide text of the program holds
// UTF-16 code units, one unit per wchar_t; WidenUnits/NarrowUnits move units
// between that form and std::u16string.
//   std::wstring title = platform::text::WidenUnits(platform::text::FromUtf8(utf8));
namespace platform::text {

inline constexpr char16_t kReplacementUnit = 0xFFFD;

// Decodes up to the first NUL byte. Each maximal subpart of an ill-formed
// sequence (a stray continuation byte, a truncated or overlong sequence, an
// encoded surrogate, a value beyond U+10FFFF) becomes one U+FFFD.
std::u16string FromUtf8(std::string_view bytes);

// Encodes every unit, NUL included; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view units);

std::wstring WidenUnits(std::u16string_view units);

// A wchar_t above U+FFFF (a wide literal of this platform holds UTF-32) becomes
// its surrogate pair; a value that is no code point becomes U+FFFD.
std::u16string NarrowUnits(std::wstring_view units);

}  // namespace platform::text
