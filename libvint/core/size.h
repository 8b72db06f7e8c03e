#pragma once

#include "platform/screen_geometry.h"

namespace libvint {

// A width and height in whole units of a display space; the same record as
// the window system's.
using SSize = platform::SSize;

}  // namespace libvint
