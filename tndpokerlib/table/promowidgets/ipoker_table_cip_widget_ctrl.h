#pragma once

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// What the table asks of one of its casino-game buttons ("tableCIPWidgetCtrl%d"):
// to show one game of the casino service's "home" list. Made by the table
// when it builds its UI-layout stage, driven on the table window's message
// thread.
class ITndPokerTableCIPWidgetCtrl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  ~ITndPokerTableCIPWidgetCtrl() override = default;

  // Binds the button to the game; the same id again changes nothing.
  virtual void SetGame(const SCIPGameInfo& game) = 0;
};

}  // namespace tndpokerlib
