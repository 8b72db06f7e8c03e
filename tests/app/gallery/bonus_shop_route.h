#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the bonus shop the slide menu opens: its cash
// tickets and its jackpot tickets with the double's bundles, each category
// picked in the shop's category selector.
SGalleryRoute BonusShopRoute();
