#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The jackpot table's waiting-queue panel on its UI-layout stage: a status
// line and the game type and stake of a sit-and-go queue. The table makes it
// through its factory entry, builds it, registers it and drives it wholly on
// the table window's message thread.
//
// The inline functions are the names the jackpot table's own description
// gives the same operations; each forwards to its one implementation.
class ITridoraLotteryWaitingScreenLayoutUI : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridoraLotteryWaitingScreenLayoutUI() override = default;

  virtual void SetStatusText(const TTndString<char>& text) = 0;
  virtual void SetQueue(int32_t queueId) = 0;

  void SetText(const TTndString<char>& text) { SetStatusText(text); }
  void SetSngId(int32_t queueId) { SetQueue(queueId); }
};

}  // namespace tndpokerlib
