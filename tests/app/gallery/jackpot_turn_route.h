#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the dealer's jackpot sit-and-go: the player buys
// in by clicks, the table plays its draw, and it is photographed at his
// first turn after it.
SGalleryRoute JackpotTurnRoute();
