#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the game lab the slide menu opens: its tiles and
// every section's first page with the double's statistics.
SGalleryRoute GameLabRoute();
// The sections' further pages, in runs of their own that go side by side:
// the achievements' and the fast format's, the school's, the hall of fame's.
SGalleryRoute GameLabPagesRoute();
SGalleryRoute GameLabSchoolRoute();
SGalleryRoute GameLabHallOfFameRoute();
