#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the lobby's popups a player opens by clicks: the
// balance dropdown, the notifications inbox the bell opens, the about box of
// the slide menu's version line and the player's messages, which the slide
// menu opens in the in-app browser's window.
SGalleryRoute LobbyPopupsRoute();
