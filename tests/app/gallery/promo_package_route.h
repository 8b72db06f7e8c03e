#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotion-package overlay with the double's
// package around now, opened through the lobby's container (its lobby button
// comes with the promotion pages).
SGalleryRoute PromoPackageRoute();
