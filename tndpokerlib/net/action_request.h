#pragma once

#include <cstdint>

#include "foundation/object.h"
#include "foundation/string.h"

namespace tndpokerlib {

// A server command {"action": name, "params": the params' entries as a map}.
//   CTndObject params; params.SetUInt64("hid", handId);
//   connection->Send(TndMakeActionRequest("status", params), handAddress);
CTndObject TndMakeActionRequest(const TTndString<char>& action, const CTndObject& params);

// A table command: {"action": name, "params": the extra parameters plus
// "tid" (u64) and "instance"}.
CTndObject TndBuildTableCommand(const TTndString<char>& action, const CTndObject& extraParams, uint64_t tableId,
                                const TTndString<char>& instance);

}  // namespace tndpokerlib
