#pragma once

#include "foundation/string.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The table window's information line (hand ids, game type, stake) as the
// table core drives it; the action subsystem provides the class, the table
// makes it through its control factories. Called on the table's message
// thread.
class ITndPokerTableInfoCtrl : public ITndAppCommonUIView {
 public:
  ~ITndPokerTableInfoCtrl() override = default;

  // The tournament tables' stake line.
  virtual void SetStakeText(const TTndString<char>& text) = 0;
  // Forgets both hand ids and the game type and stake texts.
  virtual void Reset() = 0;
};

}  // namespace tndpokerlib
