#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the game lab the slide menu opens: its tiles and
// every section's first page with the double's statistics.
SGalleryRoute GameLabRoute();
