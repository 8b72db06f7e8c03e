#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace libvint {

// Gravity: where an object sits inside the space given to it. Bits 0-2 are
// the horizontal part, bit 3 its clip flag, bits 4-6 the vertical part, bit 7
// its clip flag; in each part the low bit says the axis is given, the middle
// bit pulls to the start, the high bit to the end (both: fill).
constexpr int32_t GRAVITY_NONE = -1;
constexpr int32_t kGravityHorizontalMask = 0x07;
constexpr int32_t kGravityVerticalMask = 0x70;
constexpr int32_t kGravityCenterHorizontal = 0x01;
constexpr int32_t kGravityLeft = 0x03;
constexpr int32_t kGravityRight = 0x05;
constexpr int32_t kGravityFillHorizontal = 0x07;
constexpr int32_t kGravityClipHorizontal = 0x08;
constexpr int32_t kGravityCenterVertical = 0x10;
constexpr int32_t kGravityTop = 0x30;
constexpr int32_t kGravityBottom = 0x50;
constexpr int32_t kGravityFillVertical = 0x70;
constexpr int32_t kGravityClipVertical = 0x80;
constexpr int32_t kGravityCenter = 0x11;
constexpr int32_t kGravityFill = 0x77;

// The gravity of a "|"-joined text such as "top|center_horizontal": the OR of
// the tokens that match exactly (case and blanks count); 0 when none does.
// Never GRAVITY_NONE.
int32_t TndParseGravity(const TTndString<char>& text);

}  // namespace libvint
