#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions window's days-of tab and to the
// Christmas calendar's full view, over the double's mission campaigns.
SGalleryRoute DaysOfRoute();

class CGalleryScene;
// One step towards the promotions window's tab of `itemId`: the window
// from the bottom bar, then a click on the tab once it is in view; false
// (the step is to be taken again) in every case.
bool GalleryOpenPromotionsTab(CGalleryScene& scene, const char* itemId);
