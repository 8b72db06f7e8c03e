#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table's factory entries of the special formats' views built so
// far: the jackpot sit-and-go lottery, its extra-feature offer and its
// waiting-queue panel; the fast cash seats, waiting screen and big all-in
// scene. Called by the program's start-up and by test mains
// before any table opens.
void TndRegisterSpecialFormatViews(STndTableControlFactories& factories);

}  // namespace tndpokerlib
