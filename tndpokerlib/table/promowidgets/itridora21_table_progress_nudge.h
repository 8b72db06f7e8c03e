#pragma once

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// A small closable panel on a jackpot table's UI-layout stage while the
// token-wheel promotion runs for the player. Made afresh by the table at
// each reveal, built, registered and driven on the table window's message
// thread; showing fails while the promotion is not active.
class ITridora21TableProgressNudge : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridora21TableProgressNudge() override = default;

  virtual void SetInstanceId(const TTndString<char>& instance) = 0;
};

}  // namespace tndpokerlib
