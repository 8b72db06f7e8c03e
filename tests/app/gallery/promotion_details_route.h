#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions window's leaderboards list and one
// leaderboard's page and the bingo page's past boards, over the double's
// showcase leaderboards and seven past boards.
SGalleryRoute PromotionDetailsRoute();
