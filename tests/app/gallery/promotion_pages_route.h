#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route through the promotions window's game and tournament
// tabs over the double's showcase campaigns: the token wheel, bonus time,
// the sports predictor and the four virtual tournament promotions.
SGalleryRoute PromotionPagesRoute();
