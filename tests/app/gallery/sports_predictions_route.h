#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the sports predictor's predictions view, opened by
// the sports predictor page's header button over the double's legs of every
// match state.
SGalleryRoute SportsPredictionsRoute();
