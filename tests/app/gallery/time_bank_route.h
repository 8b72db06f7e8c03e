#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the time bank at the dealer's cash table: the
// player buys in, and at his first turn the table shows him its time-bank
// button; his click on it counts the bank down.
SGalleryRoute TimeBankRoute();
