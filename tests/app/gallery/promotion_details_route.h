#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions window's leaderboards list and one
// leaderboard's page, the bingo page's past boards and the team collector's
// album, over the double's showcase leaderboards and seven past boards.
SGalleryRoute PromotionDetailsRoute();
