#pragma once

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndVariant;

namespace tndpokerlib {

// The fast cash table's level progress view on its UI-layout stage, as the
// table drives it: made through its factory entry at the first "lumora20"
// server message, built on "lumora20ProgressToLevelUpView", registered as a
// UI-layout view and a window-message callback, and handed every such
// message's payload with its command ("topstack", "sensei", "senseiupdate",
// "count", "level", "levelUp", "has_sensei"). Called on the table window's
// message thread.
//
// The inline function is the name the fast cash table's own description
// gives the same operation; it forwards to its one implementation.
class ILumora20ProgressToLevelUpView : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ILumora20ProgressToLevelUpView() override = default;

  virtual void OnServerCommand(const CTndVariant& payload, const TTndString<char>& command) = 0;

  void Update(const CTndVariant& payload, const TTndString<char>& kind) { OnServerCommand(payload, kind); }
};

}  // namespace tndpokerlib
