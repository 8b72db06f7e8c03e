#pragma once

#include <cstdint>

#include "foundation/object.h"
#include "foundation/string.h"

namespace tndpokerlib {

// Where a command goes: a component key resolved through the session, or an
// address used as given; over the master or the monitor connection.
struct STndCommandTarget {
  TTndString<char> keyOrAddress;
  bool componentKey = true;
  bool monitor = false;
};

// The common road of every sender (see command_senders.h for when it is false).
bool TndDispatchCommand(const CTndObject& command, const STndCommandTarget& target);

// Record helpers that keep the wire types.
void TndSetInt64(CTndObject& record, const char* key, int64_t value);
void TndSetBool(CTndObject& record, const char* key, bool value);

}  // namespace tndpokerlib
