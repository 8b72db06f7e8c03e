#pragma once

#include <memory>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The hero's action controls as the table core drives them; the action
// subsystem provides the class, the table makes it through its control
// factories. The controls follow the model's "event_table_player_turn" and
// post 109198-109201 to the table's window. Called on the table's message
// thread.
class ITndPokerTablePlayerActionUI : public ITndAppCommonUIView {
 public:
  ~ITndPokerTablePlayerActionUI() override = default;

  // The hero acted: the choices go away until the server's next turn.
  virtual void HideActions() = 0;
  virtual void SetManualTimeBankButton(const std::shared_ptr<ITndAppCommonUIView>& button) = 0;
};

}  // namespace tndpokerlib
