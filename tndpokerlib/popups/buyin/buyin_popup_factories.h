#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table factories' buy-in popups: the cash and fast cash buy-in
// popups (each given its table) and the sit-and-go buy-in popup. Called by
// the program's start-up and by test mains.
void TndRegisterBuyInPopupFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
