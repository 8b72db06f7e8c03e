#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to bonus time's countdown: the promotions window's
// bonus-time page, its resume button, then the game's own window while the
// player picks, over the double's promotion games.
SGalleryRoute BonusTimeRoute();
