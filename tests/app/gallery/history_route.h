#pragma once

#include "tests/app/gallery/gallery_screens.h"

// The gallery's route over the cash page's hand history with the double's
// exports: the download-requests tab with its rows, and the calendar and
// table-type popups its filters open.
SGalleryRoute HistoryRoute();
