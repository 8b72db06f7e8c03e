#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// Hands one finished log line ("[Class::Operation] ...") to the engine's log
// sink; dropped while there is no engine. Callers never pass secrets.
void TndNetLog(const TTndString<char>& line);

}  // namespace tndpokerlib
