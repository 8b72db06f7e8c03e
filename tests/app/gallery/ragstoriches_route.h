#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over rags to riches in its own window, opened on its
// first tier as a mini-games row opens it: the first-time popup, the first
// level's items to pick from, and the round's result after a won first level
// and a lost second, the double's picks.
SGalleryRoute RagsToRichesRoute();
