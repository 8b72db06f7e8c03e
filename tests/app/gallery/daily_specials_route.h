#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the promotions window's daily specials tab, with
// a daily special starting soon, and to its week popup.
SGalleryRoute DailySpecialsRoute();
