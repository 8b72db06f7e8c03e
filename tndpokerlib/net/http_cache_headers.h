#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// Readers of the caching headers in the raw response header text of an HTTP
// transfer (lines ending in "\r\n"). Header names match in any letter case.
// When the text holds several responses (redirects), the last line wins.

// The value of the "ETag: " line, as sent (quotes kept); empty when none.
TTndString<char> TndParseETagHeader(const TTndString<char>& headers);
// When a "Cache-Control: " line holds the directive "max-age=" followed by a
// decimal number, stores the number (clamped to the int range) in `maxAge`
// and answers true; otherwise leaves it and answers false.
bool TndParseCacheControlMaxAge(const TTndString<char>& headers, int& maxAge);

}  // namespace tndpokerlib
