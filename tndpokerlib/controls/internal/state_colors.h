#pragma once

#include <cstdint>
#include <functional>

#include "foundation/variant.h"

namespace tndpokerlib {

// Four ARGB colours of one look of a check box part, by interaction state,
// and whether the definition gave them.
struct STndStateColors {
  enum EState : int32_t { kNormal = 0, kOver = 1, kDown = 2, kDisabled = 3 };
  bool present = false;
  uint32_t colors[4] = {0, 0, 0, 0};

  uint32_t Get(int32_t state) const { return colors[state]; }
};

// How a colour value of a definition reads.
using TTndColorReader = std::function<uint32_t(const CTndVariant& value, const char* key)>;

// Reads the keys `prefix` (marks the set present and sets all four),
// `prefix`_over, `prefix`_down and `prefix`_disabled of the record; the
// plain set's prefix is "color".
void TndReadStateColors(const CTndVariant& record, const char* prefix, const TTndColorReader& read,
                        STndStateColors& colors);

// The interaction state of a check box: disabled, else pressed (down), else
// hovered (over), else normal.
int32_t TndInteractionState(bool enabled, bool pressed, bool hovered);

}  // namespace tndpokerlib
