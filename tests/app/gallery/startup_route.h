#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's routes over the start-up and the login: the start-up's
// notice, which the player answers to reach the lobby, then the slide
// menu's log-out question and the operator's login page that logging out
// shows; and the start-up's message when the configuration does not arrive.
SGalleryRoute StartupNoticeRoute();
SGalleryRoute StartupFailureRoute();
