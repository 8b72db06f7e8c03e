#pragma once

#include "foundation/string.h"

class CTndParameterSet;

namespace tndpokerlib {

// The URL with the query parameters appended in name order as
// "name=value&...", both parts percent-encoded. The URL's trailing slashes go
// first ("https://h/list/" becomes "https://h/list?a=1"); a URL that already
// has a query keeps it and the parameters follow after "&". A null or empty
// set gives the URL unchanged.
TTndString<char> TndHttpUrlWithQuery(const TTndString<char>& url, const CTndParameterSet* query);

// Percent-encodes every byte but the unreserved ones (letters, digits, "-",
// ".", "_", "~"); a space becomes "%20".
TTndString<char> TndHttpEscapeQueryText(const TTndString<char>& text);

// Whether the HTTP client will fetch the URL: https anywhere, plain http only
// to this machine's loopback, since plain HTTP carries tickets and session
// tokens in the clear. False for a malformed URL.
bool TndIsAllowedHttpUrl(const TTndString<char>& url);

// The URL as it may be written to the log: without user name and password,
// query and fragment, which may carry session tokens or tickets.
TTndString<char> TndHttpUrlForLog(const TTndString<char>& url);

}  // namespace tndpokerlib
