#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table's factory entries of the action views and window chrome
// built so far: the hand-ranking popup, the centred notice and the hero's
// action panel. Called by the program's start-up and
// by test mains before any table opens.
void TndRegisterActionViewFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
