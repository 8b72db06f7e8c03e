#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over a cash table's popups a player opens by clicks:
// the table's menu and the hand rankings it opens while he waits for a
// seat, then, seated, the chat, the exit button's offer to leave or sit out
// and the question closing the table's window asks.
SGalleryRoute TablePopupsRoute();
