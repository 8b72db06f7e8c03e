#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace tndpokerlib {

// The boost prize a jackpot table's player won, in one text, until closed
// (its close button or a touch outside it). Made, built and registered by
// the table on its UI-layout stage; runs on the table window's message
// thread.
class ITridoraBoostPrizeInfoPopup : public ITndAppCommonUIView,
                                    public libvint::IWindowMessageCallback,
                                    public ITndOneTouchCloseLayerUIItem {
 public:
  ~ITridoraBoostPrizeInfoPopup() override = default;

  // Showing needs an index of at least 1; hiding resets it to 0.
  virtual void SetPrizeIndex(int32_t index) = 0;

  void SetPrizeId(int32_t index) { SetPrizeIndex(index); }
};

}  // namespace tndpokerlib
