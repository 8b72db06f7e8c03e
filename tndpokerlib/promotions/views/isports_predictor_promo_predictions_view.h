#pragma once

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

class ISportsPredictorPromotionProviderItem;

// What the sports predictor page asks of the predictions view it opens from
// the header button (events, choosing results, confirming). The page owns
// it once made, forwards it every message it does not consume itself and
// passes its orientation changes on. Message thread of the page's window.
class ISportsPredictorPromoPredictionsView : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  ~ISportsPredictorPromoPredictionsView() override = default;

  // Before Create: the campaign item the predictions are made for.
  virtual void SetItem(ISportsPredictorPromotionProviderItem* item) = 0;
};

}  // namespace tndpokerlib
