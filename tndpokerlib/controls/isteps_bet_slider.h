#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// The preset amounts of a stepped bet slider, set by the bet controls on
// their window's message thread with the stage locked.
class ITndStepsBetSlider {
 public:
  virtual ~ITndStepsBetSlider() = default;

  // Sets the amount and label of middle step index + 1 (index 0 to 2); the
  // name is shown as a language id when the localizer knows it (alone or
  // after the slider's prefix), else as plain text. False for an index with
  // no label after it; true, changing nothing, for the last middle index.
  virtual bool SetStepValue(uint32_t index, int64_t amount, const TTndString<char>& name) = 0;

  bool SetStep(uint32_t index, int64_t amount, const TTndString<char>& name) {
    return SetStepValue(index, amount, name);
  }
};

}  // namespace tndpokerlib
