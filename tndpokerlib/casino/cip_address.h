#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// Whether an address from the operator may be fetched or loaded: it starts
// with "http://" or "https://" (any case), has something after the scheme
// and holds no blank, control character or DEL. The casino's API base, its
// launch addresses and its icon location all pass here first, so that a
// reply cannot point the client at a local file or a script address.
bool TndIsSafeHttpAddress(const TTndString<char>& address);

}  // namespace tndpokerlib
