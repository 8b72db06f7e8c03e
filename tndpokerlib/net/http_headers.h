#pragma once

#include <vector>

#include "foundation/string.h"

namespace tndpokerlib {

// Extra request header lines of one HTTP request, each a whole line without
// line end ("If-None-Match: \"abc\"").
using TndHttpHeaderLines = std::vector<TTndString<char>>;

// The header list every JSON POST of the poker library passes.
inline const TndHttpHeaderLines TndContentTypeJsonHeaders{"Content-Type: application/json"};

}  // namespace tndpokerlib
