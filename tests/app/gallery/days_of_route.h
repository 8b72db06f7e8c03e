#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions window's days-of tab and to the
// Christmas calendar's full view, over the double's mission campaigns.
SGalleryRoute DaysOfRoute();
