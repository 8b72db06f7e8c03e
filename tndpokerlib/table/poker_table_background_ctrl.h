#pragma once

#include <cstdint>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The felt's background picture as the table core drives it; the seat-view
// subsystem provides the class, the table makes it through its control
// factories. The control posts 108194 to the table's window once its picture
// is ready. Called on the table's message thread under its game stage's lock.
class ITndPokerTableBackgroundCtrl : public ITndAppCommonUIView {
 public:
  ~ITndPokerTableBackgroundCtrl() override = default;

  virtual void SetBackgroundId(int32_t id) = 0;
  // Shows the background again for the current orientation, after the
  // stage's size changed.
  virtual void ReapplyBackground() = 0;
};

}  // namespace tndpokerlib
