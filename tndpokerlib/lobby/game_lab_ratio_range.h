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

// How an entry's "channel" is read. The accordion's tables take only numbers
// (anything else, or none, is channel 0); the pages' tables need a channel
// and read it as an integer conversion does ("3" is channel 3).
enum class ETndRatioRangeChannel { NumberOrZero, Required };

// Reads an entry's "channel", "range" (two numbers with 0 <= start < end <=
// 1) and "transition" (a tween's name; an unknown one, or none, eases
// linearly). False for an entry to drop: no map, a negative channel, no
// channel where one is required, or no such range.
bool TndReadGameLabRatioRange(const CTndVariant& entry, STndGameLabRatioRange& range,
                              ETndRatioRangeChannel channelRule = ETndRatioRangeChannel::NumberOrZero);

}  // namespace tndpokerlib
