#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table's factory entry of the server notifications popup, made
// with the action context "table". Called by the program's start-up and by
// test mains before any table opens.
void TndRegisterNotificationViewFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
