#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions window's days-of tab, the Christmas
// calendar's full view, the weekly mission's phase page and overview, and
// the tournament cup's page and full view, over the double's mission
// campaigns, missions and cup.
SGalleryRoute DaysOfRoute();
