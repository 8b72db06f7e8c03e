#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over poker flips in its own window, opened on its
// first tier as a mini-games row opens it: the first-time information popup,
// the ladder after a hand won by a click on Play, and the prize-win popup
// after Collect, the double's hand.
SGalleryRoute PokerFlipsRoute();
// The same for lumora flips: its villains bar after a hand won by a click.
SGalleryRoute LumoraFlipsRoute();
