#pragma once

#include <memory>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// What the token-wheel banner asks of the wheel's multiplier bar: built once
// on its host object from the page's definitions, told the object it works
// under, shown, hidden and following the page's orientation and stage, and
// handed every message the page gets. Owned by the page; on its window's
// message thread.
class ITridora21ProgressBarCtrl : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridora21ProgressBarCtrl() override = default;

  // The object under which the bar finds its host on each stage.
  virtual void SetParent(const std::shared_ptr<libvint::IDisplayObject>& parent) = 0;
};

}  // namespace tndpokerlib
