#pragma once

namespace tndpokerlib {

struct STndTableControlFactories;

// Fills the table's factory entries of the tournament tables' own views:
// their information, notice, break, rebuy/add-on and play-again popups, the
// in-the-money animations, the tournament seat container, the bounty badges
// and the elimination scenes. Called by the program's start-up and by test
// mains before any table opens.
void TndRegisterTournamentTableViews(STndTableControlFactories& factories);

}  // namespace tndpokerlib
