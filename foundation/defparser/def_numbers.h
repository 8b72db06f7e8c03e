#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/string.h"

// Number reading for definition text, always in the "C" locale whatever the
// process locale is, and without undefined results on overflow.
namespace tnddefparser {

// A whole Integer token: base 16 after a leading "0x", else base 10, as strtoll
// reads it (out-of-range values clamp). False when characters are left over.
bool TndDefReadInteger(std::string_view text, int64_t& value);

// A Real token as the standard string-to-double conversion reads its longest
// numeric prefix. False when there is no number or it lies outside the range of
// a double (overflow or underflow), the cases in which that conversion throws.
bool TndDefReadReal(std::string_view text, double& value);

// The leading decimal number of the text (white space and a sign allowed), 0
// without one, cut to its low 32 bits: the defined form of atoi.
int32_t TndDefLeadingInt32(std::string_view text);

// A vector index: an unsigned decimal number as strtoul reads it, with nothing
// left over. False for an empty text or trailing characters.
bool TndDefReadIndex(const TTndString<char>& text, unsigned long& index);

// strtol and strtoul over exactly `count` bytes (at most 8), for the \0x and \u
// escapes of strings.
long TndDefReadHexLong(const char* bytes, int count);
unsigned long TndDefReadHexULong(const char* bytes, int count);

}  // namespace tnddefparser
