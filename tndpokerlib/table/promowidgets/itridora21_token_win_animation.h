#pragma once

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The win of a token-wheel tier at a jackpot table, played on its UI-layout
// stage: posts 110338 when it starts and 110339 when it is done, also when
// it refuses to start. Made once by the table, driven on the table window's
// message thread.
class ITridora21TokenWinAnimation : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridora21TokenWinAnimation() override = default;

  // {"tier", "x", "y"} of the progress bar's 110334.
  virtual void Start(const CTndVariant& payload) = 0;

  void PlayWin(const CTndVariant& payload) { Start(payload); }
};

}  // namespace tndpokerlib
