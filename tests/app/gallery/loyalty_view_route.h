#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the loyalty view the slide menu opens: the
// double's levels with the player's level opened, and the top level opened
// by a click on its badge.
SGalleryRoute LoyaltyViewRoute();
