#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the lobby dashboard: the bottom bar's button opens
// it over the double's dashboard data, every tile filled.
SGalleryRoute DashboardRoute();
