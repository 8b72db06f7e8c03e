#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the hands of the dealer's freezeout: the player
// registers by clicks and goes all in at his turns until a hand is called:
// the table is photographed all in. He checks or folds until a hand is shown
// down to another player's win (the showdown's picture), then goes all in
// again to his end: the result dialog of his knock-out or final place.
SGalleryRoute TournamentHandRoute();
