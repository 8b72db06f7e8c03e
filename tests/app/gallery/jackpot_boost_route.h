#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the jackpot table's boost: with the double's
// promotions and a boost prize, the player buys in by clicks, the revealed
// table plays the boost view, and the end of its themes opens the boost's
// prize popup, which is photographed.
SGalleryRoute JackpotBoostRoute();
