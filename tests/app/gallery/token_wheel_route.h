#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the token wheel's game window: the promotions
// window's wheel page, its first tier's play button, then the game ready to
// spin, over the double's promotion games.
SGalleryRoute TokenWheelRoute();
