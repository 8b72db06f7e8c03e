#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The hero's hand-strength label as the table core drives it; the seat-view
// subsystem provides the class, the table makes it through its control
// factories. Called on the table's message thread under its game stage's
// lock.
class ITndPokerTableHandStrengthCtrl : public ITndAppCommonUIView {
 public:
  ~ITndPokerTableHandStrengthCtrl() override = default;

  // An empty text hides the label.
  virtual void SetDescription(const TTndString<char>& description) = 0;
  virtual void SetLayout(int32_t holeCards, int32_t seatCount) = 0;
  // "additionalCommonConfig"."handStrengthControlConfig".
  virtual void ApplyConfig(const CTndVariant& config) = 0;
};

}  // namespace tndpokerlib
