#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// Hands one finished line ("[Class::Operation] ...") to the engine's log
// sink; dropped while there is no engine.
void TndTableLog(const TTndString<char>& line);

}  // namespace tndpokerlib
