#pragma once

#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The tournament notices popup of a tournament table's modal stage
// ("mttNotificationSimplePopup": waiting for players, hand for hand). Made
// through the table's factory entry, owned by the table; runs on the table
// window's message thread.
class ITndPokerMttNotificationSimplePopup : public ITndAppCommonUIView {
 public:
  ~ITndPokerMttNotificationSimplePopup() override = default;

  // The payload of a "notify"/"tour" notice; true when the popup shows it.
  virtual bool TakeNotice(const CTndVariant& payload) = 0;
};

}  // namespace tndpokerlib
