#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table's factory entries of the seat and card views: the seats, the board,
// the pots (pot 0 the main pot), the background, the hand-strength label and
// the players-waiting screen. Called by the program's start-up and by test
// mains before any table opens.
void TndRegisterSeatViewFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
