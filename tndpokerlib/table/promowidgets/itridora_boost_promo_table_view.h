#pragma once

#include <cstdint>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The boost promotion's animation over a jackpot table after the draw, on
// the table's additional stage. The table makes it through its factory
// entry on first need, builds it, registers it and drives it on the table
// window's message thread; it posts 110293 when its last theme animation
// ends.
class ITridoraBoostPromoTableView : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ITridoraBoostPromoTableView() override = default;

  virtual void SetPrizeIndex(int32_t index) = 0;
  // Starts the animations; a positive limit shorter than a theme ends the
  // view after that many milliseconds.
  virtual void Play(int64_t timeLimitMs) = 0;
  // The table's per-frame step.
  virtual void Update(int64_t elapsedMs) = 0;

  // The names the jackpot table gives the same operations.
  void SetPrizeId(int32_t index) { SetPrizeIndex(index); }
  void StartAnimation(int64_t timeLimitMs) { Play(timeLimitMs); }
};

}  // namespace tndpokerlib
