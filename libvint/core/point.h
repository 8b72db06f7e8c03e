#pragma once

#include "platform/screen_geometry.h"

namespace libvint {

// A position in whole units of some display space (stage, parent or local);
// the operation that takes or returns it names the space. The same record as
// the window system's, so positions pass between them without conversion.
using SPoint = platform::SPoint;

}  // namespace libvint
