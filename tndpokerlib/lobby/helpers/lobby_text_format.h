#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"

namespace tndpokerlib {

// Fills a text that comes from data (a language file, a definition) with
// integers, without ever handing the text to printf: "{n}" takes value n,
// and the integer conversions %d, %i and %u (flags "-+ 0", a width up to 64,
// the length marks h, hh, l, ll, j, z) take the values in order; "%%" is one
// "%". Everything else stays as written, also a "{n}" or a conversion with no
// value left, so a downloaded "%s" shows as "%s" instead of reading memory.
// Any thread.
//   TndFormatDataText("{0} of {1} tables", {3, 4});   // "3 of 4 tables"
//   TndFormatDataText("Limit: %d tables", {4});       // "Limit: 4 tables"
TTndString<char> TndFormatDataText(const TTndString<char>& text, const std::vector<int64_t>& values);

}  // namespace tndpokerlib
