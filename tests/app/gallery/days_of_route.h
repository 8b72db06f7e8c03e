#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions window's days-of tab, the Christmas
// calendar's full view and the weekly mission's phase page and overview,
// over the double's mission campaigns and missions.
SGalleryRoute DaysOfRoute();
