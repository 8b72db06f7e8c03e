#pragma once

#include <cstdint>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// What the action panel asks of the table's manual time-bank button: the
// hero's seconds on a time-bank turn. Called on the table window's message
// thread with the UI-layout stage locked.
class ITndPokerTableManualTimeBankButton : public ITndAppCommonUIView {
 public:
  ~ITndPokerTableManualTimeBankButton() override = default;

  virtual void SetTimeBankSeconds(int32_t seconds) = 0;
};

}  // namespace tndpokerlib
