#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table's factory entries of the action views and window chrome
// built so far: the hand-ranking popup. Called by the program's start-up and
// by test mains before any table opens.
void TndRegisterActionViewFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
