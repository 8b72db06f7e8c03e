#pragma once

#include "tests/libvint/render/driver_test_support.h"

namespace gamelabtest {

// The asset set's colours of a game-lab progress bar: the filled part and the
// track the fill leaves.
inline constexpr SPixel kBarFill{60, 200, 90, 255};
inline constexpr SPixel kBarTrack{40, 40, 48, 255};

}  // namespace gamelabtest
