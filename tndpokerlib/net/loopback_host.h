#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// Whether a host names this machine: "localhost" (any letter case), an IPv4
// address in 127.0.0.0/8 or the IPv6 loopback, bracketed or not. Decided on
// the parsed address, so that a name such as "127.0.0.1.example.com" is not
// taken for the machine. Any thread.
bool TndIsLoopbackHost(const TTndString<char>& host);

}  // namespace tndpokerlib
