#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route through the promotions window's game tabs over the
// double's showcase campaigns: the token wheel, bonus time and the sports
// predictor.
SGalleryRoute PromotionPagesRoute();
