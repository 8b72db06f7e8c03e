#pragma once

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// What the table asks of its notification nudge: to take one more
// notification record of the promotions (110295). Made by the table on the
// first notification it takes, built, registered and driven on the table
// window's message thread.
class ITndNotificationNudgeCtrl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  ~ITndNotificationNudgeCtrl() override = default;

  // Queues the record; shows it at once when nothing is shown. Always true.
  virtual bool AddNotification(const CTndVariant& record) = 0;
};

}  // namespace tndpokerlib
