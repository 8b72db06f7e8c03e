#pragma once

#include <cstdint>

#include "foundation/variant.h"

namespace libvint {
class IStage;
}

namespace tndpokerlib {

// Click actions of server notifications come from the client configuration
// matched against server data, so a wrong or hostile rule could post any
// numbered message (join and pay, close a table). Only the lobby's
// view-opening and navigation messages are posted.
bool TndIsNotificationActionAllowed(int64_t messageId);

// Performs a click action {"postMsg" | "broadcastMsg": id, "msgParams"?}:
// "postMsg" of 1 or more goes to the stage's own window with the stage as
// sender, else a positive "broadcastMsg" to every window. An id off the
// allow-list is logged under `caller` and dropped. True when a message was
// posted. Any thread; the caller holds no lock the window's posting takes.
bool TndPostNotificationAction(const CTndVariant& action, libvint::IStage* stage, const char* caller);

}  // namespace tndpokerlib
