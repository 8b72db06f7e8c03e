#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the hands at a dealer's cash table: the player
// opens the table and buys in by clicks and goes all in at his turns until
// a hand is called: the table is photographed all in. Then he checks or
// folds until a hand is shown down to another player's win: the table is
// photographed at that showdown (the cards shown, the winner and his hand's
// name) and with the hand's result once the chips have gone to the winner.
SGalleryRoute CashHandRoute();
