#pragma once

#include <vector>

#include "foundation/string.h"

namespace tndpokerlib {

// The line with every occurrence of each secret, and of the base64 forms an
// XMPP login puts on the wire (the SASL PLAIN string and the secret alone),
// replaced by "***". Empty secrets are ignored.
TTndString<char> TndRedactXmppSecrets(const TTndString<char>& line, const std::vector<TTndString<char>>& secrets);

}  // namespace tndpokerlib
