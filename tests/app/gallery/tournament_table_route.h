#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the dealer's rebuy tournament: the player
// registers by clicks, and the table is photographed waiting for its first
// hand, on his turn, with the rebuy offer his seat's mark opens, with a
// notice at its top, and with the add-on offer and the advanced break popup
// of the first break.
SGalleryRoute TournamentTableRoute();

// The same tournament at full nine-seat tables: the table is photographed
// waiting for its first hand and on his turn.
SGalleryRoute NineSeatTournamentTableRoute();
