#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions view's poker flips page with the
// double's pushed tokens, then to the promotion-package overlay with the
// double's package around now, opened by the bottom bar's package button.
SGalleryRoute PromoPackageRoute();
