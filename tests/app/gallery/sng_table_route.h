#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the dealer's sit-and-go: the player buys in by
// clicks, and the table is photographed waiting for its first hand, on his
// turn, and with the result dialog at his end, to which he plays all in.
SGalleryRoute SngTableRoute();
