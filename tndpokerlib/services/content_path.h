#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// Checks a file name that came from configuration or from a content file
// before it is opened. Accepted: virtual paths under "app:" or "cache:app:",
// and relative names, which are taken under "app:/assets/". Refused, with a
// log line: an empty name, any ".." component, absolute paths, backslashes,
// other virtual roots. `out` is the path to open; untouched when refused.
//   TTndString<char> path;
//   if (TndResolveContentPath(definitionFile, path)) LoadBinary(path);
bool TndResolveContentPath(const TTndString<char>& name, TTndString<char>& out);

}  // namespace tndpokerlib
