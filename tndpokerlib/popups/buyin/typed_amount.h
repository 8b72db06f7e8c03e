#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// The amount the player typed into a buy-in box, in cents: the leading
// number of the text (after blanks: an optional sign, digits, "," or "."
// and fraction digits, of which only the first two count), read exactly in
// 64-bit integers whatever the locale. A magnitude beyond 64 bits saturates.
// False, `cents` 0, when the text starts with no digit.
//   TndParseTypedAmount("12,5", cents);  // true, 1250
bool TndParseTypedAmount(const TTndString<char>& text, int64_t& cents);

// An amount as the box shows it while edited: "12" for 1200, "12.50" for 1250.
TTndString<char> TndFormatPlainAmount(int64_t cents);

}  // namespace tndpokerlib
