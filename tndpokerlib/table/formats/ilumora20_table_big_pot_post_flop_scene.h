#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The fast cash table's big-pot scene on its game stage, as the table drives
// it: the table makes it through its factory entry, builds it on
// "bigPotPostFlopScenarioAnimation0", registers it as a game-stage view and
// as a window-message callback, shows it once per hand when the pots reach
// the threshold and hides it at the next hand. Called on the table window's
// message thread; the scene's own animations run on the window's juggler.
class ILumora20TableBigPotPostFlopScene : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ILumora20TableBigPotPostFlopScene() override = default;

  // After each fit of the table's viewport (stage lock only).
  virtual void CenterObjectsOnStage() = 0;
};

}  // namespace tndpokerlib
