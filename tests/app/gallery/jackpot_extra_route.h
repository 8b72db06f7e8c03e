#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the dealer's jackpot sit-and-go offer of extra
// draws: the player buys in by clicks, the draw's show ends on the offer,
// and it is photographed at its choice, after a bought extra's draw with
// the next offer, and at the last extra's draw with the price paid.
SGalleryRoute JackpotExtraRoute();
