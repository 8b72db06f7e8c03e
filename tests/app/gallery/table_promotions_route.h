#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to a cash table with the double's promotions: the
// promotions button beside the exit button while he waits for a seat, the
// bingo board from the side bar and the loyalty brief from the badge.
SGalleryRoute TablePromotionsRoute();
