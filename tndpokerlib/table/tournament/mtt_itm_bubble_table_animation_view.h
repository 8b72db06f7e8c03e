#pragma once

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class IStage;
}

namespace tndpokerlib {

// The on-the-bubble animation of a tournament table
// ("mttItmBubbleAnimationMainAnimation"), driven by the table's in-the-money
// messages 110328, 110329 and 110332; it posts 110331 when its burst ends.
// Made through the table's factory entry, owned by the table; runs on the
// table window's message thread.
class ITndMttItmBubbleTableAnimation : public ITndAppCommonUIView {
 public:
  ~ITndMttItmBubbleTableAnimation() override = default;

  // A further stage whose objects of the animation's name pattern it plays.
  virtual void AddStage(libvint::IStage* stage) = 0;
};

}  // namespace tndpokerlib
