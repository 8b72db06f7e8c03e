#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route to the hand replayer as a player opens it: he plays
// the cheapest jackpot queue, and the result dialog's replay opens the
// tournament's last hand in the replayer's window, photographed while it
// plays the hand and once it has played it to its end.
SGalleryRoute ReplayerRoute();
