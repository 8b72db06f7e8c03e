#pragma once

// The page contract serves the promotion banner pages below the lobby too,
// so it lives with the controls.
#include "tndpokerlib/controls/tab_pager_page.h"
