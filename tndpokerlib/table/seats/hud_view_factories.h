#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the factory entries of the HUD views: every seat's HUD elements (a
// seat child), the table's statistics popup and its hover box. Called by the program's start-up
// and by test mains before any table opens.
void TndRegisterHUDViewFactories(STndTableControlFactories& factories);

}  // namespace tndpokerlib
