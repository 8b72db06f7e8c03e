#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the game lab the slide menu opens: its tiles and
// the tournament section with the double's statistics.
SGalleryRoute GameLabRoute();
