#pragma once

#include <cstdint>
#include <functional>

#include "foundation/variant.h"

namespace tndpokerlib {

// One entry of a game-lab page-change animation's ratio table: the channel
// it drives, the part [start, end] of the animation's ratio it runs over
// (length = end - start) and its easing. Read by the section pages'
// accordion and the welcome screen's pages; a plain value, any thread.
struct STndGameLabRatioRange {
  int32_t channel = 0;
  float start = 0.0f;
  float end = 1.0f;
  float length = 1.0f;
  std::function<double(double)> transition;
};

// Reads an entry's "channel" (a non-number reads as 0), "range" (two
// numbers with 0 <= start < end <= 1) and "transition" (a tween's name; an
// unknown one, or none, eases linearly). False for an entry to drop: no map,
// a negative channel or no such range.
bool TndReadGameLabRatioRange(const CTndVariant& entry, STndGameLabRatioRange& range);

}  // namespace tndpokerlib
