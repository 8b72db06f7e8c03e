#pragma once

#include "tests/libvint/render/driver_test_support.h"

// Opaque colours the drawing tests paint with and read back.
inline constexpr SPixel kBlack{0, 0, 0, 255};
inline constexpr SPixel kRed{255, 0, 0, 255};
inline constexpr SPixel kGreen{0, 255, 0, 255};
inline constexpr SPixel kBlue{0, 0, 255, 255};
inline constexpr SPixel kWhite{255, 255, 255, 255};
