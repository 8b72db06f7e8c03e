#pragma once

#include "foundation/string.h"

// The login page's address rules, shared by the lobby's login view and the
// web login page.

// The URL with "clientId=" and the id appended: after "?" when it has none,
// directly when its first "?" is its last character, after "&" otherwise.
// An empty URL stays empty.
TTndString<char> TalmirLoginUrlWithClientId(const TTndString<char>& url, const TTndString<char>& clientId);

// The URL the login page reloads for an "app_invoke" text: a "zuzoredeve:"
// text with exactly one "?" adds its query to the page's URL (after "?" or
// "&"). The query is percent-encoded except for the characters a query may
// hold and well-formed escapes, so no text of another program can change
// the URL's meaning. False, `out` untouched, for any other text, one with a
// line break or another control byte, or an empty page URL.
bool TalmirLoginUrlForInvoke(const TTndString<char>& pageUrl, const TTndString<char>& invokeText,
                             TTndString<char>& out);

// The "zuzoredeve:" argument of a command line (the arguments joined as the
// single-instance hand-over carries them, the program path first): the
// first argument that starts with the scheme, without its quotes; "" when
// there is none.
TTndString<char> TalmirSchemeArgument(const TTndString<char>& commandLine);
