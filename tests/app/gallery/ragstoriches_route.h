#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over rags to riches: its page in the promotions
// window, then in its own window, opened by the page's first row's play
// button, the first-time popup, the first level's items to pick from, and
// the round's result after a won first level and a lost second, the
// double's picks.
SGalleryRoute RagsToRichesRoute();
