#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table's factory entries of the action views and window chrome
// built so far: the hand-ranking popup, the centred notice, the hero's action
// panel, the manual time-bank button, the information line, the focus border,
// the main menu, the tiling grid popup, the leave and sit-out popup, the side bar and the
// chat popup. Called by the program's start-up and
// by test mains before any table opens.
void TndRegisterActionViewFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
