#pragma once

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The jackpot table's blinds panel on its UI-layout stage, as the table
// drives it: built on "jpsngBlindsPanel", registered as a UI-layout view and
// a window-message callback, shown when the lottery ends, fed the table's
// tournament record, and hidden around the token win animation. Called on
// the table window's message thread.
class ITridoraBlindsPanel : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridoraBlindsPanel() override = default;

  // The tournament record ("sb", "bb", "nextLevel"); an empty one is accepted.
  virtual void Update(const CTndVariant& record) = 0;
  virtual void SetPanelVisible(bool visible) = 0;
  virtual void SetExtraFeatureIndicator(bool on) = 0;
};

}  // namespace tndpokerlib
