#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The promotions view's pages of the token-tier games, poker flips and the
// penalty shoot-out, then the penalty's own window: its first-time popup and
// its tiers to pick from.
SGalleryRoute PromotionGamesRoute();
