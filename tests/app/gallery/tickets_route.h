#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the my-tickets view the slide menu opens: its
// four category pages with the double's tickets as stack cards, each picked
// in the view's category selector.
SGalleryRoute TicketsRoute();
