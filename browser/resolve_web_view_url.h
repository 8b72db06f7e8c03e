#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// The address a web view loads for a URL in the client's notation. Web
// addresses ("http", "https", "about") come back unchanged. "cache:" and
// "app:" paths become the "file://" URL of the file under the cache or the
// application root, tried in the order the schemes are written
// ("cache:app:/x" looks in the cache first), the first that exists winning;
// the file part is percent-encoded. Anything else, a path with a ".."
// segment, a file that exists under no root, or a scheme in capitals gives
// the empty text. No side effects; any thread.
//   TndResolveWebViewUrl("app:/assets/help.html") -> "file:///opt/poker/assets/help.html"
TTndString<char> TndResolveWebViewUrl(const TTndString<char>& url);

}  // namespace tndpokerlib
